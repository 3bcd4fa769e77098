#pragma once
// A minimal Windows executable built by hand, with a resource directory laid out the way a
// resource compiler does it: a numeric RT_RCDATA (10) resource named "MEDIA" (which is not the
// package carrier) and a manifest (24, #1).

#include <cstdint>
#include <string>
#include <vector>

struct TPeFixtureOptions {
    bool Pe32Plus = true;
    std::uint32_t CheckSum = 0;
    std::vector<std::uint8_t> Overlay; // bytes after the image
};

inline void PutLE(std::vector<std::uint8_t> &b, std::size_t at, std::uint64_t v, int bytes)
{
    if (b.size() < at + bytes)
        b.resize(at + bytes);
    for (int i = 0; i < bytes; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

inline const std::string FixtureRcData = "numeric RCDATA";
inline const std::string FixtureManifest = "<assembly/>";

inline std::vector<std::uint8_t> MakePeFixture(const TPeFixtureOptions &o = {})
{
    const std::uint32_t textRva = 0x1000, rsrcRva = 0x2000, textRaw = 0x200, rsrcRaw = 0x400;
    std::vector<std::uint8_t> pe(0x600, 0);
    pe[0] = 'M';
    pe[1] = 'Z';
    PutLE(pe, 60, 0x40, 4);
    pe[0x40] = 'P';
    pe[0x41] = 'E';
    const std::size_t coff = 0x44, opt = coff + 20;
    const std::uint16_t optSize = o.Pe32Plus ? 240 : 224;
    PutLE(pe, coff, o.Pe32Plus ? 0x8664 : 0x14C, 2);
    PutLE(pe, coff + 2, 2, 2);
    PutLE(pe, coff + 16, optSize, 2);
    PutLE(pe, coff + 18, 0x22, 2);
    PutLE(pe, opt, o.Pe32Plus ? 0x20B : 0x10B, 2);
    PutLE(pe, opt + 16, textRva, 4); // entry point
    PutLE(pe, opt + 32, 0x1000, 4);
    PutLE(pe, opt + 36, 0x200, 4);
    PutLE(pe, opt + 56, 0x3000, 4); // size of image
    PutLE(pe, opt + 60, 0x200, 4);  // size of headers
    PutLE(pe, opt + 64, o.CheckSum, 4);
    PutLE(pe, opt + 68, 2, 2); // GUI
    const std::size_t dirs = opt + (o.Pe32Plus ? 112 : 96);
    PutLE(pe, dirs - 4, 16, 4);
    PutLE(pe, dirs + 8 * 2, rsrcRva, 4);
    PutLE(pe, dirs + 8 * 2 + 4, 0x200, 4);
    const std::size_t sections = opt + optSize;
    auto section = [&](std::size_t at, const char *name, std::uint32_t rva, std::uint32_t raw, std::uint32_t flags) {
        for (int i = 0; name[i]; ++i)
            pe[at + i] = static_cast<std::uint8_t>(name[i]);
        PutLE(pe, at + 8, 0x200, 4);
        PutLE(pe, at + 12, rva, 4);
        PutLE(pe, at + 16, 0x200, 4);
        PutLE(pe, at + 20, raw, 4);
        PutLE(pe, at + 36, flags, 4);
    };
    section(sections, ".text", textRva, textRaw, 0x60000020);
    section(sections + 40, ".rsrc", rsrcRva, rsrcRaw, 0x40000040);
    pe[textRaw] = 0xC3;

    // Offsets from the start of the section: 0x00 root (types 10 and 24), 0x20 the names of
    // type 10 ("MEDIA"), 0x38 the names of type 24 (#1), 0x50 and 0x68 their languages (0x409),
    // 0x80 the text "MEDIA", 0x90 and 0xA0 the data entries, 0xC0 and 0xE0 the data.
    auto table = [&](std::uint32_t at, std::uint16_t named, std::uint16_t ids) {
        PutLE(pe, rsrcRaw + at + 12, named, 2);
        PutLE(pe, rsrcRaw + at + 14, ids, 2);
    };
    auto entry = [&](std::uint32_t at, std::uint32_t name, std::uint32_t target) {
        PutLE(pe, rsrcRaw + at, name, 4);
        PutLE(pe, rsrcRaw + at + 4, target, 4);
    };
    const std::uint32_t directory = 0x80000000u, named = 0x80000000u;
    table(0x00, 0, 2);
    entry(0x10, 10, directory | 0x20);
    entry(0x18, 24, directory | 0x38);
    table(0x20, 1, 0);
    entry(0x30, named | 0x80, directory | 0x50);
    table(0x38, 0, 1);
    entry(0x48, 1, directory | 0x68);
    table(0x50, 0, 1);
    entry(0x60, 0x409, 0x90);
    table(0x68, 0, 1);
    entry(0x78, 0x409, 0xA0);
    const char16_t media[] = u"MEDIA";
    PutLE(pe, rsrcRaw + 0x80, 5, 2);
    for (int i = 0; i < 5; ++i)
        PutLE(pe, rsrcRaw + 0x82 + 2 * i, media[i], 2);
    auto data = [&](std::uint32_t at, std::uint32_t dataAt, const std::string &bytes) {
        PutLE(pe, rsrcRaw + at, rsrcRva + dataAt, 4);
        PutLE(pe, rsrcRaw + at + 4, bytes.size(), 4);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            pe[rsrcRaw + dataAt + i] = static_cast<std::uint8_t>(bytes[i]);
    };
    data(0x90, 0xC0, FixtureRcData);
    data(0xA0, 0xE0, FixtureManifest);
    pe.insert(pe.end(), o.Overlay.begin(), o.Overlay.end());
    return pe;
}

// Signs by hand, as the signing tools lay it out: zeros up to a multiple of 8, a WIN_CERTIFICATE
// (length, revision 2.0, type PKCS#7, content, zeros to a multiple of 8), and the security
// directory entry pointing at it.
inline void AddCertificateTable(std::vector<std::uint8_t> &file)
{
    file.resize((file.size() + 7) / 8 * 8, 0);
    const std::size_t offset = file.size(), length = 8 + 77;
    PutLE(file, offset, length, 4);
    PutLE(file, offset + 4, 0x0200, 2);
    PutLE(file, offset + 6, 2, 2);
    file.resize(offset + length, 0x30);
    file.resize((file.size() + 7) / 8 * 8, 0);
    const std::size_t optional = (file[60] | file[61] << 8) + 24;
    const bool pe32Plus = file[optional] == 0x0B && file[optional + 1] == 0x02;
    const std::size_t entry = optional + (pe32Plus ? 112 : 96) + 8 * 4;
    PutLE(file, entry, offset, 4);
    PutLE(file, entry + 4, file.size() - offset, 4);
}
