// Extraction of the wizard's support files (pictures, pages, language file, component programs)
// into a folder of the run folder, redirecting every setting that named their source paths.
#include "core/TextUtils.h"
#include "package/CustomInstallWizard.h"
#include "package/PackageCarrier.h"
#include "package/SupportPaths.h"
#include "platform/FileStream.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/RunFolder.h"

namespace {
bool IsSupportEntry(const TCOMPILE_FILE_DATA &file)
{
    return file.Type == ftSupportFile || file.Type == ftComponentProgram || file.Type == ftLanguageFile;
}
} // namespace

void TCustomInstallWizard::ExtractSupportFiles(TStream &package)
{
    SupportDir = NewRunFolderItem("");
    TempFolderList.push_back(SupportDir);
    CreateNewFolder(SupportDir);
    Progress.BytesTotal = CompileInfo.GetSupportFilesSize();
    Progress.BytesDone = 1;
    for (TCOMPILE_FILE_DATA &file : CompileInfo.Files) {
        if (!IsSupportEntry(file))
            continue;
        const AnsiString oldPath = file.Path;
        const AnsiString newPath = JoinPath(SupportDir, SupportFileName(oldPath));
        RedirectSettingValues(oldPath, newPath);
        if (file.Type == ftComponentProgram)
            CompileInfo.RedirectComponentProgram(oldPath, newPath);
        file.Path = newPath;
        Progress.CurrentFileName = newPath;
        ExtractSupportFile(newPath, file.Id, package);
    }
}

void TCustomInstallWizard::ExtractSupportFile(const AnsiString &targetPath, std::uint32_t fileId, TStream &package)
{
    TFileStream output(targetPath, TFileStream::fmCreate);
    TempFileList.push_back(targetPath);
    const bool split = FindPackageCarrier() == pcSideFile;
    for (const BlockRecord &record : Blocks) {
        if (record.FileId != fileId)
            continue;
        if (split) {
            std::unique_ptr<TStream> volume = OpenVolume(record.Volume);
            DecodeBlock(record, *volume, output, dpSupportFiles);
        } else {
            DecodeBlock(record, package, output, dpSupportFiles);
        }
    }
}
