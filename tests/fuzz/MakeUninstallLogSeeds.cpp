// Writes seed logs for fuzz_uninstall_log: an empty record, one file, and a record of every kind
// of entry with double-byte paths and extra data.
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/UninstallLog.h"

namespace {
void Write(const std::string &folder, const char *name, const std::vector<std::uint8_t> &bytes)
{
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SEED_FOLDER\n", argv[0]);
        return 2;
    }
    TUninstallLogHeader header;
    header.ProductName = "\xD1\xDD\xCA\xBE"; // 演示
    header.ProductCode = "8A1F6C2E-5B7D-4E3A-9C0B-1D2E3F405162";
    Write(argv[1], "empty.log", EncodeUninstallLog(header, {}, {}, {}));
    Write(argv[1], "one-file.log", EncodeUninstallLog(header, {{"C:\\A\\b.txt", ukFile, 0x0004}}, {}, {}));
    Write(argv[1], "mixed.log",
          EncodeUninstallLog(header,
                             {{"C:\\Program Files\\\xD1\xDD\xCA\xBE", ukFolder, 0},
                              {"C:\\Program Files\\\xD1\xDD\xCA\xBE\\app.exe", ukFile, 0x0128},
                              {"C:\\Users\\u\\Desktop\\\xD1\xDD\xCA\xBE.lnk", ukFile, 0}},
                             {{"\xBC\xC6\xCB\xE3\xBB\xFA\\HKEY_CURRENT_USER\\Software\\Demo", "@"},
                              {"\xBC\xC6\xCB\xE3\xBB\xFA\\HKEY_LOCAL_MACHINE\\Software\\Demo", ""}},
                             {1, 2, 3}));
    return 0;
}
