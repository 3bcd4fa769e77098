#pragma once
// Where a Windows executable's own image ends, and where its signature lies. Bytes between the
// two (the overlay) are where an appended package lives; an executable without them carries no
// appended package.

#include <cstdint>

class TStream;

// End of the last section's raw data, or 0 when the stream is not a PE image.
std::uint64_t PeImageEnd(TStream &stream);

// The certificate table (the Authenticode signature) of a PE image: a file offset, not an
// address. Size 0 when the image is unsigned or the stream is not a PE image.
struct TCertificateTable {
    std::uint64_t Offset = 0;
    std::uint32_t Size = 0;
    std::uint64_t EntryOffset = 0; // where the data directory entry naming the table lies
};
TCertificateTable PeCertificateTable(TStream &stream);

// Where a package appended to the executable ends: the end of the file when it is unsigned;
// when it is signed, the start of the certificate table, less the zeros a signing tool puts in
// front of the table to align it to 8 bytes (the package's own trailer tells them apart from
// its last bytes). A table that does not lie after the image is not taken for a signature.
std::uint64_t AppendedPackageEnd(TStream &stream);

// Whether the PE image carries bytes after its image (in front of its signature, when signed):
// an appended package, whole or damaged.
bool CarriesAppendedData(TStream &stream);
