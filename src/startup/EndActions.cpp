#include "startup/EndActions.h"

#include "engine/PostInstall.h"
#include "package/CustomInstallWizard.h"
#include "platform/Dialogs.h"
#include "platform/System.h"

namespace {
// The target of a caption-and-target value; a value without one has nothing to open.
AnsiString TargetOf(const AnsiString &value) { return TCompileInfo::GetSecondElement(value); }
} // namespace

void RunEndActions(const TCustomInstallWizard &engine)
{
    const TCompileInfo &info = engine.CompileInfo;
    const TINSTALL_PROCESS_PARMS &parms = engine.ProcessParms;
    if (parms.DoRunApplication) {
        AnsiString target = TargetOf(info.GetRunApplication());
        if (!target.empty())
            ShellOpen(target);
    }
    if (parms.DoOpenReadme) {
        AnsiString target = TargetOf(info.GetReadme());
        if (!target.empty())
            ShellOpen(target);
    }
    if (parms.DoSetHomePage) {
        AnsiString target = TargetOf(info.GetHomePage());
        if (!target.empty())
            StoreHomePage(target);
    }
}

void RunClosingActions(const TCustomInstallWizard &engine)
{
    const TINSTALL_PROCESS_PARMS &parms = engine.ProcessParms;
    if (!parms.MessageWhenDone.empty())
        ShowInfo(parms.MessageWhenDone);
    if (!parms.WebLinkWhenDone.empty())
        ShellOpenMaximized(parms.WebLinkWhenDone);
    if (parms.RebootWhenDone)
        RebootComputer();
}
