// The portable resource code against Windows' own loader and resource updater: a carrier that
// mkpackage writes is what FindResource finds, the image still runs, and a carrier written by
// UpdateResource is what mkpackage finds.

#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "coding/PeResources.h"
#include "core/Stream.h"

namespace {

std::vector<std::uint8_t> ReadFileBytes(const std::wstring &path)
{
    std::ifstream file(path.c_str(), std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {});
}

void WriteFileBytes(const std::wstring &path, const std::vector<std::uint8_t> &bytes)
{
    std::ofstream(path.c_str(), std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::wstring SelfPath()
{
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

std::wstring TempPath(const wchar_t *name)
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + name;
}

std::vector<std::uint8_t> Payload()
{
    std::vector<std::uint8_t> bytes(100000);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    return bytes;
}

// The bytes of a resource as the loader sees them; empty optional when it finds none.
bool LoadedResource(const std::wstring &path, LPCWSTR type, LPCWSTR name, std::vector<std::uint8_t> &bytes)
{
    HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module)
        return false;
    HRSRC resource = FindResourceW(module, name, type);
    bool found = resource != nullptr;
    if (found) {
        auto data = static_cast<const std::uint8_t *>(LockResource(LoadResource(module, resource)));
        bytes.assign(data, data + SizeofResource(module, resource));
    }
    FreeLibrary(module);
    return found;
}

TEST(PeResourcesWindows, TheLoaderFindsTheCarrierMkpackageWrites)
{
    const std::wstring copy = TempPath(L"pe_resources_with_media.exe");
    std::vector<std::uint8_t> payload = Payload();
    {
        TMemoryStream exe(ReadFileBytes(SelfPath()), "self"), data(payload, "payload"), out;
        std::vector<std::string> warnings;
        AddMediaResource(exe, out, data, static_cast<std::uint32_t>(payload.size()), warnings);
        EXPECT_TRUE(warnings.empty());
        WriteFileBytes(copy, out.Bytes);
    }
    std::vector<std::uint8_t> found;
    ASSERT_TRUE(LoadedResource(copy, L"RCDATA", L"MEDIA", found));
    EXPECT_EQ(found, payload);
    EXPECT_FALSE(LoadedResource(copy, MAKEINTRESOURCEW(10), L"MEDIA", found)) << "the numeric type is another one";

    // The image still loads and runs: the copy of this test program lists its tests.
    std::wstring command = L"\"" + copy + L"\" --gtest_list_tests";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
    WaitForSingleObject(process.hProcess, 60000);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_EQ(code, 0u);
    DeleteFileW(copy.c_str());
}

TEST(PeResourcesWindows, MkpackageFindsTheCarrierUpdateResourceWrites)
{
    const std::wstring copy = TempPath(L"pe_resources_updated.exe");
    ASSERT_TRUE(CopyFileW(SelfPath().c_str(), copy.c_str(), FALSE));
    std::vector<std::uint8_t> payload = Payload(), decoy = {'n', 'o'};
    HANDLE update = BeginUpdateResourceW(copy.c_str(), FALSE);
    ASSERT_NE(update, nullptr);
    ASSERT_TRUE(UpdateResourceW(update, MAKEINTRESOURCEW(10), L"MEDIA", 0, decoy.data(), DWORD(decoy.size())));
    ASSERT_TRUE(UpdateResourceW(update, L"RCDATA", L"MEDIA", 0, payload.data(), DWORD(payload.size())));
    ASSERT_TRUE(EndUpdateResourceW(update, FALSE));

    std::vector<std::uint8_t> bytes = ReadFileBytes(copy);
    TMemoryStream stream(bytes, "updated");
    auto place = FindMediaResource(stream);
    ASSERT_TRUE(place);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + place->FileOffset,
                                        bytes.begin() + place->FileOffset + place->Size),
              payload);
    DeleteFileW(copy.c_str());
}

} // namespace
