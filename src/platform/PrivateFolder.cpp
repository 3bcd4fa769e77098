#include "platform/PrivateFolder.h"

#include "core/Errors.h"
#include "platform/Handle.h"
#include "platform/SystemError.h"
#include "platform/Text.h"
#include "platform/Windows.h"

#include <sddl.h>

namespace {

constexpr wchar_t LocalSystemSid[] = L"S-1-5-18";

std::wstring SidText(PSID sid)
{
    wchar_t *text = nullptr;
    if (!ConvertSidToStringSidW(sid, &text))
        return {};
    std::wstring result = text;
    LocalFree(text);
    return result;
}

bool IsElevated(HANDLE token)
{
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    // Before Windows Vista the question is unknown to the system and the answer is no.
    return GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size) &&
           elevation.TokenIsElevated != 0;
}

std::wstring TokenUserSid(HANDLE token)
{
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::unique_ptr<BYTE[]> buffer(new BYTE[size ? size : 1]);
    if (!size || !GetTokenInformation(token, TokenUser, buffer.get(), size, &size))
        return {};
    return SidText(reinterpret_cast<TOKEN_USER *>(buffer.get())->User.Sid);
}

bool HasAdministratorsEnabled()
{
    BYTE sid[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof sid;
    BOOL member = FALSE;
    return CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, sid, &size) &&
           CheckTokenMembership(nullptr, sid, &member) && member;
}

} // namespace

TProcessRights CurrentProcessRights()
{
    TProcessRights rights;
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return rights;
    THandle owned(token);
    rights.Elevated = IsElevated(token);
    rights.UserSid = TokenUserSid(token);
    rights.LocalSystem = rights.UserSid == LocalSystemSid;
    rights.Administrators = HasAdministratorsEnabled();
    return rights;
}

std::wstring PrivateDescriptorSddl(const TProcessRights &rights)
{
    // P: nothing inherited from the parent; OICI: what is made inside inherits each entry.
    std::wstring sddl = L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";
    if (!rights.Administrators && !rights.LocalSystem && !rights.UserSid.empty())
        sddl += L"(A;OICI;FA;;;" + rights.UserSid + L")";
    return sddl;
}

TPrivateDescriptor::TPrivateDescriptor(const TProcessRights &rights)
{
    const std::wstring sddl = PrivateDescriptorSddl(rights);
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &Descriptor, nullptr))
        RaiseLastError<EFileError>("Cannot make the security descriptor \"" + ToAnsi(sddl) + "\"");
    SecurityAttributes = std::make_unique<SECURITY_ATTRIBUTES>();
    SecurityAttributes->nLength = sizeof(SECURITY_ATTRIBUTES);
    SecurityAttributes->lpSecurityDescriptor = Descriptor;
    SecurityAttributes->bInheritHandle = FALSE;
}

TPrivateDescriptor::~TPrivateDescriptor() { LocalFree(Descriptor); }

std::wstring TPrivateDescriptor::Sddl() const
{
    wchar_t *text = nullptr;
    if (!ConvertSecurityDescriptorToStringSecurityDescriptorW(Descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION,
                                                              &text, nullptr))
        return {};
    std::wstring result = text;
    LocalFree(text);
    return result;
}
