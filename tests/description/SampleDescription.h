#pragma once
// A description with one record of every kind, every field set to something other than its
// default, so that a field read from the wrong place or in the wrong order shows.

#include "description/DescriptionBuilder.h"
#include "description/SettingNames.h"

inline TDescriptionBuilder SampleDescription()
{
    using namespace SettingNames;
    TDescriptionBuilder b;
    b.ProductCode = "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0";
    b.Add(SectionGeneral, KeyProductName, "\xCA\xBE\xC0\xFD Demo"); // 示例 Demo
    b.Files.push_back({7, "D:\\build\\bin\\app.exe", "\xB2\xD9\xD7\xF7\\bin", "5.1,6.1",
                       123456789012, 44197.625, ftFile, ifInstall | ifRunAtLogon | ifHidden});
    b.RegistryEntries.push_back({"X\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Demo", "InstallDir",
                                 "[\xB0\xB2\xD7\xB0\xCE\xC4\xBC\xFE\xBC\xD0]", "spare", rvNumber});
    b.Shortcuts.push_back({"\xD7\xC0\xC3\xE6\\Demo", "Demo app", "D:\\build\\bin\\app.exe",
                           skShellLinkIfTarget, "-quiet", "Starts the demo", "D:\\icons\\a.ico"});
    b.Components.push_back({"Runtime", 4096, "spare 1", "D:\\redist\\rt.exe", cpAfterFiles,
                            "HKEY_LOCAL_MACHINE\\SOFTWARE\\RT", "Version", "spare 2", "spare 3"});
    return b;
}
