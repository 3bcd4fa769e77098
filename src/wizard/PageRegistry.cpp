#include "wizard/PageRegistry.h"

#include <map>
#include <string>

#include "core/Errors.h"
#include "wizard/AdditionForm.h"
#include "wizard/ComponentForm.h"
#include "wizard/FinishInsForm.h"
#include "wizard/FirsForm.h"
#include "wizard/InsProtectForm.h"
#include "wizard/ReadyForm.h"
#include "wizard/SelectInsFolderForm.h"
#include "wizard/SoftDescriptionForm.h"
#include "wizard/StartFolderForm.h"
#include "wizard/StartInsForm.h"

namespace {
std::map<std::string, TPageFactory, std::less<>> &PageClasses()
{
    static std::map<std::string, TPageFactory, std::less<>> classes;
    return classes;
}
} // namespace

void RegisterPageClass(std::string_view className, TPageFactory factory)
{
    PageClasses()[std::string(className)] = std::move(factory);
}

void RegisterPageClasses()
{
    RegisterPageClass("TfrmFirst", PageFactory<TfrmFirst>());
    RegisterPageClass("TfrmProtect", PageFactory<TfrmProtect>());
    RegisterPageClass("TfrmSoftDescription", PageFactory<TfrmSoftDescription>());
    RegisterPageClass("TfrmStartFolder", PageFactory<TfrmStartFolder>());
    RegisterPageClass("TfrmComponent", PageFactory<TfrmComponent>());
    RegisterPageClass("TfrmSelectInsFolder", PageFactory<TfrmSelectInsFolder>());
    RegisterPageClass("TfrmAddition", PageFactory<TfrmAddition>());
    RegisterPageClass("TfrmReady", PageFactory<TfrmReady>());
    RegisterPageClass("TfrmStartIns", PageFactory<TfrmStartIns>());
    RegisterPageClass("TfrmFinishIns", PageFactory<TfrmFinishIns>());
}

std::unique_ptr<TfrmBasePage> CreatePage(std::string_view className, TWinControl &pageArea, TInstallWizard &engine)
{
    auto found = PageClasses().find(className);
    if (found == PageClasses().end())
        throw EError("No page class is registered under the name " + std::string(className));
    std::unique_ptr<TfrmBasePage> page = found->second(pageArea, engine);
    page->InitPage(); // the most derived override, now that the page is complete
    return page;
}
