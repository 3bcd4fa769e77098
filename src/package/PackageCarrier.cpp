#include "package/PackageCarrier.h"

#include "core/BufferedStream.h"
#include "package/PeImage.h"
#include "package/Volumes.h"
#include "platform/FileStream.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/Resources.h"

namespace {
TResourceData MediaResource() { return FindNamedResource(L"RCDATA", L"MEDIA"); }

bool HasSideFile() { return FileExists(SetupDir + SideFileName); }
} // namespace

std::unique_ptr<TStream> OpenPackageFile(const AnsiString &path)
{
    return std::make_unique<TBufferedReadStream>(std::make_unique<TFileStream>(path, TFileStream::fmOpenRead));
}

bool HasMediaResource() { return MediaResource().Data != nullptr; }

TPackageCarrier FindPackageCarrier()
{
    if (HasMediaResource())
        return pcResource;
    if (CarriesAppendedData(*OpenPackageFile(SetupExePath)))
        return pcAppended;
    return HasSideFile() ? pcSideFile : pcAppended;
}

std::unique_ptr<TStream> OpenPackageStream()
{
    switch (FindPackageCarrier()) {
    case pcSideFile:
        return OpenPackageFile(SetupDir + SideFileName);
    case pcResource: {
        TResourceData media = MediaResource();
        return std::make_unique<TByteViewStream>(media.Data, media.Size, SetupExePath + " (resource MEDIA)");
    }
    case pcAppended:
        break;
    }
    // A signed setup's package ends where its signature begins.
    std::unique_ptr<TStream> file = OpenPackageFile(SetupExePath);
    const std::uint64_t end = AppendedPackageEnd(*file);
    if (end == file->Size())
        return file;
    return std::make_unique<TSubStream>(std::move(file), 0, end, SetupExePath);
}

std::unique_ptr<TStream> OpenVolume(std::uint32_t volume)
{
    if (FindPackageCarrier() == pcSideFile)
        return OpenPackageFile(SetupDir + VolumeFileName(volume));
    return OpenPackageStream();
}
