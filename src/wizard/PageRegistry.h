#pragma once
// The registry of page classes: the wizard frame creates its pages from their class names.

#include <functional>
#include <memory>
#include <string_view>

class TfrmBasePage;
class TInstallWizard;
class TWinControl;

using TPageFactory = std::function<std::unique_ptr<TfrmBasePage>(TWinControl &pageArea, TInstallWizard &engine)>;

template <typename TPage> TPageFactory PageFactory()
{
    return [](TWinControl &pageArea, TInstallWizard &engine) { return std::make_unique<TPage>(pageArea, engine); };
}

// Registers (or replaces) the page class of a name.
void RegisterPageClass(std::string_view className, TPageFactory factory);
// Registers the ten page classes of the wizard. The entry calls it once, before any frame.
void RegisterPageClasses();
// Creates the page of a registered class in pageArea and runs its InitPage. Raises EError
// naming the class when no such class is registered.
std::unique_ptr<TfrmBasePage> CreatePage(std::string_view className, TWinControl &pageArea, TInstallWizard &engine);
