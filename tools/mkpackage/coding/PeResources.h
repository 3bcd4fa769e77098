#pragma once
// The resource directory of a Windows executable, read and rewritten portably, so that the
// resource carrier can be built and inspected on any machine. Only what the carrier needs: find
// a resource by type and name, and add one (replacing any of the same type and name).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TStream;

// A level of the resource tree is keyed by a number or by a name (upper-case UTF-16, as the
// resource compilers store it and the loader looks it up).
struct TResourceKey {
    bool IsName = false;
    std::uint16_t Id = 0;
    std::u16string Name;

    static TResourceKey FromId(std::uint16_t id) { return {false, id, {}}; }
    static TResourceKey FromName(std::u16string name) { return {true, 0, std::move(name)}; }
    std::string Describe() const;
};

// Where a resource's bytes lie in the executable file.
struct TResourcePlace {
    std::uint64_t FileOffset = 0;
    std::uint32_t Size = 0;
};

struct TPeSection {
    std::string Name;
    std::uint32_t VirtualSize = 0, VirtualAddress = 0, SizeOfRawData = 0, PointerToRawData = 0, Characteristics = 0;
};

constexpr std::uint16_t PeMachineI386 = 0x014C;
constexpr std::uint16_t PeMachineAmd64 = 0x8664;

// The headers of a PE image. Raises EFormatError naming the field when the stream is not one.
class TPeImage {
public:
    explicit TPeImage(TStream &file);

    std::uint16_t Machine = 0;
    bool Pe32Plus = false;
    std::uint32_t SectionAlignment = 0, FileAlignment = 0, SizeOfHeaders = 0, SizeOfImage = 0, CheckSum = 0;
    std::vector<TPeSection> Sections;
    std::uint32_t ResourceRva = 0, ResourceSize = 0;
    std::uint32_t CertificateOffset = 0, CertificateSize = 0; // a file offset, not an RVA

    // The file offset of `size` bytes at `rva`, when they all lie in one section's raw data.
    std::optional<std::uint64_t> RvaToOffset(std::uint32_t rva, std::uint32_t size) const;

private:
    friend class TPeResourceWriter;
    std::vector<std::uint8_t> Headers; // the first SizeOfHeaders bytes
    std::size_t OptionalHeaderOffset = 0, SectionTableOffset = 0, DataDirectoryOffset = 0;
    std::uint32_t DataDirectoryCount = 0;
};

// True when the stream starts like a PE image (no error for anything else).
bool IsPeImage(TStream &file);

// The first language of the resource with the given type and name; nothing when the image
// has no such resource. A malformed resource directory raises EFormatError.
std::optional<TResourcePlace> FindResource(TStream &file, const TResourceKey &type, const TResourceKey &name);

// The package's carrier resource: named type "RCDATA" (the text, not the number 10), named
// entry "MEDIA".
std::optional<TResourcePlace> FindMediaResource(TStream &file);

// Copies the image from `exe` to `output` with a new resource directory in a section of its
// own at the end: every resource the image had, except one of the same type and name, plus
// `size` bytes from `data` (read from its current position) as that resource, language
// neutral. The old resource section stays in the file, no longer referenced. A signature
// cannot survive the change and is dropped; `warnings` says so.
void AddResource(TStream &exe, TStream &output, const TResourceKey &type, const TResourceKey &name, TStream &data,
                 std::uint32_t size, std::vector<std::string> &warnings);

void AddMediaResource(TStream &exe, TStream &output, TStream &data, std::uint32_t size,
                      std::vector<std::string> &warnings);
