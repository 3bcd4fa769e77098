#include "wizard/DocumentPage.h"

#include "platform/Files.h"
#include "platform/gui/HtmlView.h"

void ShowPageDocument(THtmlView &view, const AnsiString &path)
{
    if (!path.empty() && FileExists(path))
        view.Navigate(path);
}
