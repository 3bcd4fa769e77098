#pragma once
// Folders that only the run itself, SYSTEM and the administrators can change. A process with
// administrator rights (elevated, or SYSTEM) that loads or starts a file from a folder its user's
// ordinary programs may write is theirs to take over: the folders it makes for itself get a
// protected descriptor at creation, with nothing inherited from the folder around them.

#include <memory>
#include <string>

struct _SECURITY_ATTRIBUTES;

// What the process's token says about its rights.
struct TProcessRights {
    bool Elevated = false;       // an elevated token (Windows Vista and later)
    bool Administrators = false; // the Administrators group is enabled in the token
    bool LocalSystem = false;    // the token's user is SYSTEM
    std::wstring UserSid;        // the token's user, as "S-1-5-..."

    // Whether what the run writes for itself must stay out of the user's reach.
    bool Privileged() const { return Elevated || Administrators || LocalSystem; }
};

// The rights of this process; all false (and no user) where the token cannot be read.
TProcessRights CurrentProcessRights();

// The private descriptor in SDDL: protected, full control for SYSTEM and Administrators, and for
// the token's user only when the process does not reach the folder through those already (an
// elevated run's user is also the user of every unelevated program on that desktop), each
// entry inherited by what the folder will hold.
std::wstring PrivateDescriptorSddl(const TProcessRights &rights);

// The private descriptor as the system's object, ready for CreateDirectoryW and CreateFileW.
class TPrivateDescriptor {
public:
    // Raises EFileError when the system refuses the descriptor.
    explicit TPrivateDescriptor(const TProcessRights &rights = CurrentProcessRights());
    ~TPrivateDescriptor();
    TPrivateDescriptor(const TPrivateDescriptor &) = delete;
    TPrivateDescriptor &operator=(const TPrivateDescriptor &) = delete;

    _SECURITY_ATTRIBUTES *Attributes() const { return SecurityAttributes.get(); }
    // The descriptor object's DACL read back as SDDL, as the system holds it.
    std::wstring Sddl() const;

private:
    void *Descriptor = nullptr;
    std::unique_ptr<_SECURITY_ATTRIBUTES> SecurityAttributes;
};
