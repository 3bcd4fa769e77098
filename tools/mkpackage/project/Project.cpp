#include "project/Project.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <random>
#include <sstream>


#include <nlohmann/json.hpp>

#include "core/Errors.h"
#include "core/TextUtils.h"
#include "description/DescriptionWriter.h"
#include "description/SettingNames.h"
#include "description/SettingsCatalogue.h"
#include "host/CodePage936.h"
#include "host/FileStream.h"
#include "host/HostFiles.h"
#include "project/FolderSource.h"
#include "project/JsonFields.h"
#include "project/OleDate.h"
#include "project/ProjectChecks.h"
#include "project/RegistryValues.h"
#include "project/SettingsCheck.h"

namespace sn = SettingNames;

namespace {

const std::pair<const char *, std::uint16_t> FlagNames[] = {
    {"run_at_logon", ifRunAtLogon},         {"install", ifInstall},   {"register_server", ifRegisterServer},
    {"install_service", ifInstallService},  {"open_after_install", ifOpenAfterInstall},
    {"read_only", ifReadOnly},              {"hidden", ifHidden},     {"import_reg_file", ifImportRegFile},
    {"ifRunAtLogon", ifRunAtLogon},         {"ifInstall", ifInstall}, {"ifRegisterServer", ifRegisterServer},
    {"ifInstallService", ifInstallService}, {"ifOpenAfterInstall", ifOpenAfterInstall},
    {"ifReadOnly", ifReadOnly},             {"ifHidden", ifHidden},   {"ifImportRegFile", ifImportRegFile},
};

const std::pair<const char *, std::uint8_t> FileTypes[] = {
    {"file", ftFile}, {"folder", ftFolder}, {"support", ftSupportFile}, {"component", ftComponentProgram},
    {"language", ftLanguageFile},
};
const std::pair<const char *, std::uint8_t> ValueTypes[] = {
    {"text", rvText}, {"string", rvText}, {"number", rvNumber}, {"dword", rvNumber}, {"binary", rvBinary},
};
const std::pair<const char *, std::uint8_t> ShortcutKinds[] = {
    {"link", skShellLink}, {"url", skInternetShortcut}, {"link_if_target", skShellLinkIfTarget},
};
const std::pair<const char *, std::uint8_t> Phases[] = {{"before", cpBeforeFiles}, {"after", cpAfterFiles}};

std::string ToHostPath(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}


class TProjectReader {
public:
    explicit TProjectReader(TProject &project) : P(project) {}

    void Read(const Json &root)
    {
        if (!root.is_object())
            Fail("project", "must be a JSON object");
        Known(root, "project",
              {"product_code", "reserved_texts", "build", "files", "settings", "registry", "shortcuts", "components"});
        ReadHeader(root);
        if (root.contains("build"))
            ReadBuild(root["build"]);
        if (root.contains("files"))
            ForEach(root["files"], "files", [&](const Json &v, const std::string &f) { ReadFile(v, f); });
        if (root.contains("settings"))
            ReadSettings(root["settings"]);
        if (root.contains("registry"))
            ForEach(root["registry"], "registry", [&](const Json &v, const std::string &f) { ReadRegistry(v, f); });
        if (root.contains("shortcuts"))
            ForEach(root["shortcuts"], "shortcuts", [&](const Json &v, const std::string &f) { ReadShortcut(v, f); });
        if (root.contains("components"))
            ForEach(root["components"], "components",
                    [&](const Json &v, const std::string &f) { ReadComponent(v, f); });
        WarnOfWhatNeverTakesEffect(P);
        CheckPagesAndShortcuts(P);
    }

private:
    TProject &P;
    std::map<std::string, std::size_t> BySource; // host path -> entry of Info.Files

    // --- plain values ---

    std::string HostPath(const std::string &path) const
    {
        std::string host = ToHostPath(path);
        return JoinPath(P.Folder, host);
    }

    // --- header and build options ---

    void ReadHeader(const Json &root)
    {
        std::string code;
        if (root.contains("product_code")) {
            const std::string &text = Utf8(root["product_code"], "product_code");
            auto guid = NormaliseGuid(text);
            if (!guid)
                Fail("product_code", "\"" + text + "\" is not a GUID (8-4-4-4-12 hexadecimal digits)");
            code = *guid;
        } else {
            code = NewGuid();
            P.Warnings.push_back("product_code is not set; this build uses " + code +
                                 ": write it into the project so that every build names the same product");
        }
        AnsiString texts[2];
        if (root.contains("reserved_texts")) {
            const Json &list = root["reserved_texts"];
            if (!list.is_array() || list.size() > 2)
                Fail("reserved_texts", "must be a list of at most two texts");
            for (std::size_t i = 0; i < list.size(); ++i) {
                const std::string field = "reserved_texts[" + std::to_string(i) + "]";
                texts[i] = Text(list[i], field);
                if (texts[i].size() > 255)
                    Fail(field, "is longer than the 255 bytes its field holds");
            }
        }
        P.Info.DescriptionHeader = MakeDescriptionHeader(code, texts[0], texts[1]);
    }

    void ReadBuild(const Json &build)
    {
        if (!build.is_object())
            Fail("build", "must be an object");
        Known(build, "build",
              {"carrier", "output", "setup_exe", "dist", "compression", "chunk_size", "volume_size", "xz_preset",
               "quzip", "codec", "player", "uninstaller", "sign"});
        TProjectBuild &b = P.Build;
        auto path = [&](const char *name, std::optional<std::string> &out) {
            if (build.contains(name))
                out = HostPath(Utf8(build[name], std::string("build.") + name));
        };
        if (build.contains("carrier"))
            b.Carrier = Utf8(build["carrier"], "build.carrier");
        path("output", b.Output);
        path("setup_exe", b.SetupExe);
        path("dist", b.Dist);
        path("quzip", b.QuZip);
        path("codec", b.Codec);
        path("player", b.Player);
        path("uninstaller", b.Uninstaller);
        if (build.contains("compression")) {
            static const std::pair<const char *, std::uint8_t> modes[] = {{"stored", 0}, {"zlib", 1}, {"quzip", 2}};
            b.CompressionMode = Named(build["compression"], "build.compression", modes);
        }
        if (build.contains("chunk_size"))
            b.ChunkSize = ByteSize(build["chunk_size"], "build.chunk_size");
        if (build.contains("volume_size"))
            b.VolumeSize = ByteSize(build["volume_size"], "build.volume_size");
        if (build.contains("xz_preset"))
            b.XzPreset = static_cast<std::uint32_t>(Integer(build["xz_preset"], "build.xz_preset", 0, 9));
        if (build.contains("sign"))
            ReadSigning(build["sign"]);
    }

    // Where the signing certificate and its password are, never the password itself.
    void ReadSigning(const Json &sign)
    {
        if (!sign.is_object())
            Fail("build.sign", "must be an object");
        for (const char *secret : {"password", "pass"})
            if (sign.contains(secret))
                Fail(std::string("build.sign.") + secret,
                     "a password does not belong in the project file: name its file (password_file) or its "
                     "environment variable (password_env)");
        Known(sign, "build.sign",
              {"certificate", "key", "password_file", "password_env", "description", "url", "timestamp_url"});
        TSigningOptions &s = P.Build.Signing;
        auto text = [&](const char *name, std::string &out, bool isPath) {
            if (!sign.contains(name))
                return;
            out = Utf8(sign[name], std::string("build.sign.") + name);
            if (isPath)
                out = HostPath(out);
        };
        text("certificate", s.Certificate, true);
        text("key", s.Key, true);
        text("password_file", s.PasswordFile, true);
        text("password_env", s.PasswordVariable, false);
        text("description", s.Description, false);
        text("url", s.Url, false);
        text("timestamp_url", s.TimestampUrl, false);
    }

    // --- files ---

    std::uint16_t Flags(const Json &v, const std::string &field)
    {
        if (v.is_number_integer())
            return static_cast<std::uint16_t>(Integer(v, field, 0, 0xFFFF));
        std::vector<std::pair<Json, std::string>> items;
        if (v.is_array()) {
            for (std::size_t i = 0; i < v.size(); ++i)
                items.emplace_back(v[i], field + "[" + std::to_string(i) + "]");
        } else if (v.is_string()) {
            std::string names = v.get<std::string>();
            std::replace_if(names.begin(), names.end(), [](char c) { return c == '|' || c == ','; }, ' ');
            std::istringstream words(names);
            for (std::string word; words >> word;)
                items.emplace_back(Json(word), field);
        } else {
            Fail(field, "must be a number, a list of flag names, or names joined by |");
        }
        std::uint16_t flags = 0;
        for (auto &[item, itemField] : items) {
            if (item.is_number_integer()) {
                flags |= static_cast<std::uint16_t>(Integer(item, itemField, 0, 0xFFFF));
                continue;
            }
            const std::string &name = Utf8(item, itemField);
            auto found = std::find_if(std::begin(FlagNames), std::end(FlagNames),
                                      [&](auto &entry) { return name == entry.first; });
            if (found == std::end(FlagNames))
                Fail(itemField, "unknown flag \"" + name + "\" (known: " +
                                    Join({"run_at_logon", "install", "register_server", "install_service",
                                          "open_after_install", "read_only", "hidden", "import_reg_file"}) +
                                    ", or the ifInstall style names, or numbers)");
            flags |= found->second;
        }
        return flags;
    }

    std::size_t AddFile(TCOMPILE_FILE_DATA entry, const std::string &source)
    {
        entry.Id = static_cast<std::uint32_t>(P.Info.Files.size());
        P.Info.Files.push_back(std::move(entry));
        P.Sources.push_back(source);
        if (!source.empty())
            BySource.emplace(source, P.Info.Files.size() - 1);
        return P.Info.Files.size() - 1;
    }

    // Size and time of a source file, with the checks that make a clear message.
    static void TakeFacts(TCOMPILE_FILE_DATA &entry, const std::string &source, const std::string &field)
    {
        TFileFacts facts = Examine(source);
        if (!facts.Exists)
            throw EFileError(field + ": the source file " + source + " does not exist");
        if (entry.Type == ftFolder) {
            entry.Time = OleDateFromUnixTime(facts.Time);
            return;
        }
        if (!facts.IsFile)
            throw EFileError(field + ": the source " + source + " is not a file");
        entry.Size = facts.Size;
        entry.Time = OleDateFromUnixTime(facts.Time);
    }

    // The runtime names the file it creates after the text behind the path's last backslash
    // (or colon): a forward slash there would end up in a file name.
    static void CheckFileNamePart(const AnsiString &path, const std::string &field)
    {
        if (path.empty())
            Fail(field, "is empty, so the setup would have no name for the file");
        AnsiString name = ExtractFileName(path);
        if (auto colon = name.rfind(':'); colon != AnsiString::npos)
            name = name.substr(colon + 1);
        if (name.find('/') != AnsiString::npos)
            Fail(field, "\"" + GbkToUtf8(path) + "\": the setup names the file after the text behind the last "
                        "backslash, which here holds a '/'; write the path with backslashes");
        if (name.empty())
            Fail(field, "\"" + GbkToUtf8(path) + "\" ends without a file name");
    }

    void ReadFile(const Json &v, const std::string &field)
    {
        Known(v, field,
              {"type", "source", "path", "target", "filter", "flags", "time", "id", "exclude", "empty_folders"});
        if (IsFolderSource(v, field))
            ReadFolderSource(v, field);
        else if (v.contains("exclude") || v.contains("empty_folders"))
            Fail(field, "\"exclude\" and \"empty_folders\" belong to a source that is a folder or a pattern");
        else
            ReadOneFile(v, field);
    }

    bool IsFolderSource(const Json &v, const std::string &field) const
    {
        if (!v.contains("source") || (v.contains("type") && Named(v["type"], field + ".type", FileTypes) == ftFolder))
            return false;
        const std::string &source = Utf8(v["source"], field + ".source");
        if (IsSourcePattern(source))
            return true;
        const TFileFacts facts = Examine(HostPath(source));
        return facts.Exists && !facts.IsFile;
    }

    // One entry per matching file, as if each were written out with its folder below the
    // target; and a folder entry for each empty folder, where asked.
    void ReadFolderSource(const Json &v, const std::string &field)
    {
        for (const char *single : {"path", "id"})
            if (v.contains(single))
                Fail(field, std::string("\"") + single + "\" names one file; a source that is a folder or a "
                                                          "pattern brings in many");
        std::vector<std::string> excludes;
        if (v.contains("exclude")) {
            const Json &list = v["exclude"];
            if (list.is_string())
                excludes.push_back(list.get<std::string>());
            else if (list.is_array())
                for (std::size_t i = 0; i < list.size(); ++i)
                    excludes.push_back(Utf8(list[i], field + ".exclude[" + std::to_string(i) + "]"));
            else
                Fail(field + ".exclude", "must be a pattern or a list of patterns");
        }
        bool emptyFolders = false;
        if (v.contains("empty_folders")) {
            if (!v["empty_folders"].is_boolean())
                Fail(field + ".empty_folders", "must be true or false");
            emptyFolders = v["empty_folders"].get<bool>();
        }
        const std::string source = Utf8(v["source"], field + ".source");
        TFolderSource found;
        try {
            found = ExpandFolderSource(source, P.Folder, excludes, emptyFolders);
        } catch (const EError &e) {
            Fail(field + ".source", e.what());
        }
        if (found.Matches.empty())
            P.Warnings.push_back(field + ".source: \"" + source + "\" matches no file");
        const std::string target = v.contains("target") ? Utf8(v["target"], field + ".target") : std::string();
        for (const TFolderMatch &match : found.Matches) {
            std::string below = match.Relative;
            if (!match.IsFolder)
                below.resize(below.rfind('/') == std::string::npos ? 0 : below.rfind('/'));
            std::replace(below.begin(), below.end(), '/', '\\');
            Json entry = v;
            entry.erase("exclude");
            entry.erase("empty_folders");
            if (match.IsFolder) {
                entry = Json::object({{"type", "folder"}});
                if (v.contains("filter"))
                    entry["filter"] = v["filter"];
            } else {
                entry["source"] = found.Base.empty() ? match.Relative : found.Base + "/" + match.Relative;
            }
            if (!below.empty())
                entry["target"] = target.empty() ? below : target + (target.back() == '\\' ? "" : "\\") + below;
            else if (!target.empty())
                entry["target"] = target;
            ReadOneFile(entry, field + " (" + match.Relative + ")");
        }
    }

    void ReadOneFile(const Json &v, const std::string &field)
    {
        Known(v, field, {"type", "source", "path", "target", "filter", "flags", "time", "id"});
        TCOMPILE_FILE_DATA entry;
        entry.Type = v.contains("type") ? Named(v["type"], field + ".type", FileTypes) : ftFile;
        const bool folder = entry.Type == ftFolder;
        std::string sourceText = v.contains("source") ? Utf8(v["source"], field + ".source") : std::string();
        if (v.contains("path")) {
            entry.Path = Text(v["path"], field + ".path");
        } else if (!folder) {
            if (sourceText.empty())
                Fail(field, "needs a \"source\" (the file to pack) or a \"path\"");
            std::string windows = sourceText;
            std::replace(windows.begin(), windows.end(), '/', '\\');
            entry.Path = Utf8ToGbk(windows, field + ".source");
        }
        if (!folder && sourceText.empty())
            sourceText = GbkToUtf8(entry.Path); // "the given path" names the file here too
        if (!folder)
            CheckFileNamePart(entry.Path, field + (v.contains("path") ? ".path" : ".source"));
        entry.TargetFolder = OptionalText(v, "target", field);
        if (v.contains("filter")) {
            const Json &filter = v["filter"];
            if (filter.is_array()) {
                TStringList versions;
                for (std::size_t i = 0; i < filter.size(); ++i)
                    versions.push_back(Text(filter[i], field + ".filter[" + std::to_string(i) + "]"));
                entry.SystemFilter = JoinDelimited(versions);
            } else {
                entry.SystemFilter = Text(filter, field + ".filter");
            }
        }
        entry.Flags = v.contains("flags") ? Flags(v["flags"], field + ".flags") : folder || entry.Type != ftFile ? 0 : ifInstall;
        if (entry.Type == ftFile && !(entry.Flags & ifInstall))
            P.Warnings.push_back(field + ": the flags lack \"install\", so the setup will not extract this file");
        if ((entry.Type == ftFile || folder) && entry.TargetFolder.empty())
            P.Warnings.push_back(field + ": no \"target\" folder");
        else if (entry.Type == ftFile || folder)
            CheckSystemFolder(entry.TargetFolder, field + ".target");
        if ((entry.Type == ftFile || folder) && !entry.TargetFolder.empty() && !IsTargetFolder(entry.TargetFolder))
            P.Warnings.push_back(field + ".target: \"" + GbkToUtf8(entry.TargetFolder) + "\" starts with no folder "
                                 "word of the setup (such as 操作系统\\默认安装文件夹) and is no absolute path, so "
                                 "the setup stops there");
        std::string source;
        if (folder) {
            entry.Size = -1;
            if (!sourceText.empty())
                TakeFacts(entry, HostPath(sourceText), field + ".source");
        } else {
            source = HostPath(sourceText);
            TakeFacts(entry, source, field + (v.contains("source") ? ".source" : ".path"));
        }
        if (v.contains("time")) {
            if (!v["time"].is_number())
                Fail(field + ".time", "must be a number (an OLE Automation date)");
            entry.Time = v["time"].get<double>();
        }
        std::size_t index = AddFile(std::move(entry), source);
        if (v.contains("id"))
            P.Info.Files[index].Id = static_cast<std::uint32_t>(Integer(v["id"], field + ".id", 0, 0xFFFFFFFFll));
    }

    // The entry whose source is the given file, added as `type` when there is none yet.
    const TCOMPILE_FILE_DATA &FileBySource(const std::string &sourceText, std::uint8_t type, const std::string &field,
                                           bool mayAdd)
    {
        const std::string source = HostPath(sourceText);
        if (auto found = BySource.find(source); found != BySource.end())
            return type == ftSupportFile && mayAdd ? SupportCopy(found->second) : P.Info.Files[found->second];
        if (!mayAdd)
            Fail(field, "no entry of \"files\" has the source " + sourceText);
        TCOMPILE_FILE_DATA entry;
        entry.Type = type;
        std::string windows = sourceText;
        std::replace(windows.begin(), windows.end(), '/', '\\');
        entry.Path = Utf8ToGbk(windows, field);
        CheckFileNamePart(entry.Path, field);
        TakeFacts(entry, source, field);
        return P.Info.Files[AddFile(std::move(entry), source)];
    }

    // A document or picture that is also an installed file: the setup shows only support files,
    // so it gets a support entry of its own that shares the installed file's content (its id).
    const TCOMPILE_FILE_DATA &SupportCopy(std::size_t entryIndex)
    {
        const std::string source = P.Sources[entryIndex];
        const TCOMPILE_FILE_DATA &file = P.Info.Files[entryIndex];
        if (file.Type == ftSupportFile)
            return file;
        for (std::size_t i = 0; i < P.Info.Files.size(); ++i)
            if (P.Info.Files[i].Type == ftSupportFile && P.Sources[i] == source)
                return P.Info.Files[i];
        TCOMPILE_FILE_DATA copy;
        copy.Type = ftSupportFile;
        copy.Id = file.Id;
        copy.Path = file.Path;
        copy.Size = file.Size;
        copy.Time = file.Time;
        P.Info.Files.push_back(std::move(copy));
        P.Sources.push_back(source);
        return P.Info.Files.back();
    }

    // A path-valued text: written out, or {"source": file} naming the entry of that file.
    AnsiString PathValue(const Json &v, const std::string &field, std::uint8_t typeToAdd, bool mayAdd)
    {
        if (!v.is_object())
            return Text(v, field);
        Known(v, field, {"source"});
        if (!v.contains("source"))
            Fail(field, "needs \"source\"");
        return FileBySource(Utf8(v["source"], field + ".source"), typeToAdd, field + ".source", mayAdd).Path;
    }

    // --- settings ---

    AnsiString CaptionAndTarget(const Json &v, const std::string &field)
    {
        const char *form = "must be {\"caption\": ..., \"source\": installed file} or {\"caption\": ..., \"target\": "
                           "...}, or a list of a caption and a target";
        if (v.is_object()) {
            Known(v, field, {"caption", "source", "target"});
            if (!v.contains("caption") || v.contains("source") == v.contains("target"))
                Fail(field, form);
            AnsiString target =
                v.contains("source")
                    ? FileBySource(Utf8(v["source"], field + ".source"), ftFile, field + ".source", false).Path
                    : Text(v["target"], field + ".target");
            return JoinDelimited({Text(v["caption"], field + ".caption"), target});
        }
        if (v.is_array() && v.size() == 2)
            return JoinDelimited({Text(v[0], field + "[0]"), Text(v[1], field + "[1]")});
        if (v.is_string()) {
            AnsiString text = Text(v, field);
            if (text.empty() || SplitDelimited(text).size() >= 2)
                return text;
        }
        Fail(field, form);
    }

    AnsiString SearchParameters(const Json &v, const std::string &field)
    {
        static const char *const elements[] = {"registry key",       "value name",          "warn if not found",
                                               "quit if not found",  "message",             "search the disks",
                                               "marker file names", "search setup folder first"};
        TStringList items;
        if (v.is_string()) {
            AnsiString text = Text(v, field);
            if (text.empty())
                return text;
            items = SplitDelimited(text);
        } else if (v.is_array()) {
            for (std::size_t i = 0; i < v.size(); ++i) {
                const std::string itemField = field + "[" + std::to_string(i) + "]";
                if (i == 6 && v[i].is_array()) { // the marker names are a comma list of their own
                    TStringList names;
                    for (std::size_t k = 0; k < v[i].size(); ++k)
                        names.push_back(Text(v[i][k], itemField + "[" + std::to_string(k) + "]"));
                    items.push_back(JoinDelimited(names));
                } else {
                    items.push_back(ListItem(v[i], itemField));
                }
            }
        } else {
            Fail(field, "must be a list of eight elements");
        }
        if (items.size() != 8) {
            std::string names;
            for (const char *name : elements)
                names += (names.empty() ? "" : ", ") + std::string(name);
            Fail(field, "has " + std::to_string(items.size()) + " elements; the setup reads eight: " + names);
        }
        for (std::size_t i : {2, 3, 5, 7})
            if (!IsSearchFlag(items[i]))
                Fail(field + "[" + std::to_string(i) + "]", std::string(elements[i]) + " must be true or false, not \"" +
                                                                GbkToUtf8(items[i]) + "\"");
        return JoinDelimited(items);
    }

    // A value whose form the catalogue does not say: written as the building tool would.
    AnsiString AnyValue(const Json &v, const std::string &field)
    {
        if (v.is_boolean())
            return std::string(v.get<bool>() ? sn::ValueYes : sn::ValueNo);
        if (v.is_number_integer())
            return std::to_string(v.get<std::int64_t>());
        if (v.is_array()) {
            TStringList items;
            for (std::size_t i = 0; i < v.size(); ++i)
                items.push_back(ListItem(v[i], field + "[" + std::to_string(i) + "]"));
            return JoinDelimited(items);
        }
        if (v.is_object() && v.contains("caption"))
            return CaptionAndTarget(v, field);
        if (v.is_object() || v.is_string())
            return PathValue(v, field, ftSupportFile, true);
        Fail(field, "must be a text, a number, true/false, a list, {\"source\": ...} or {\"caption\": ..., "
                    "\"target\"/\"source\": ...}");
    }

    AnsiString ListItem(const Json &v, const std::string &field)
    {
        if (v.is_boolean()) // the building tool writes the flags of a list as -1 and 0
            return v.get<bool>() ? "-1" : "0";
        if (v.is_number_integer())
            return std::to_string(v.get<std::int64_t>());
        return PathValue(v, field, ftSupportFile, true);
    }

    AnsiString SettingValue(const Json &v, const TSettingSpec &setting, const std::string &field)
    {
        switch (setting.Form) {
        case sfYesFlag:
        case sfSwitch:
            return OnOff(v, setting.Form, field);
        case sfPicture:
        case sfDocument:
        case sfMusic:
            if (!v.is_object() && !v.is_string())
                Fail(field, "must be {\"source\": file} or the path of a support file");
            return PathValue(v, field, ftSupportFile, true);
        case sfLanguageList:
            if (v.is_array()) {
                TStringList names;
                for (std::size_t i = 0; i < v.size(); ++i)
                    names.push_back(Text(v[i], field + "[" + std::to_string(i) + "]"));
                return JoinDelimited(names);
            }
            return PlainText(v, field, "a list of language names");
        case sfRunTarget:
        case sfAddressTarget:
            return CaptionAndTarget(v, field);
        case sfSearch:
            return SearchParameters(v, field);
        case sfInstallPath: {
            AnsiString path = PlainText(v, field, "a folder path");
            CheckInstallPath(path, field);
            return path;
        }
        case sfFolder: {
            AnsiString folder = PlainText(v, field, "a folder path");
            // The setup stops when the uninstaller's folder is none.
            if (!folder.empty() && !IsTargetFolder(folder))
                Fail(field, "\"" + GbkToUtf8(folder) + "\" starts with no folder word of the setup (such as "
                            "操作系统\\默认安装文件夹) and is no absolute path, so the setup would stop there");
            CheckSystemFolder(folder, field);
            return folder;
        }
        case sfShortcutLocation: {
            AnsiString location = PlainText(v, field, "a shortcut location");
            if (!location.empty())
                CheckShortcutLocation(location, field);
            return location;
        }
        case sfIgnored:
            P.Warnings.push_back(field + ": the setup never reads this setting (the building tool's own record)");
            return AnyValue(v, field);
        case sfText:
        case sfAddress:
        case sfFolderName:
            break;
        }
        return PlainText(v, field, "a text");
    }

    void AddSetting(const AnsiString &section, std::uint8_t kind, const AnsiString &key, AnsiString value)
    {
        P.Info.Settings.push_back({section, kind, key, std::move(value)});
    }

    void ReadSettingGroup(const Json &group, const AnsiString &section, std::uint8_t kind, const std::string &field)
    {
        if (!group.is_object())
            Fail(field, "must be an object of key: value");
        for (auto it = group.begin(); it != group.end(); ++it) {
            const std::string keyField = field + "." + it.key();
            AnsiString key = Utf8ToGbk(it.key(), keyField);
            const Catalogue::TCatalogueEntry *entry = FindCatalogueEntry(section, key);
            if (!entry)
                Fail(keyField, UnknownSetting(section, it.key()));
            AddSetting(section, kind, key, SettingValue(it.value(), entry->Setting, keyField));
        }
    }

    void ReadSettings(const Json &settings)
    {
        if (settings.is_array()) {
            ForEach(settings, "settings", [&](const Json &v, const std::string &f) { ReadRawSetting(v, f); });
            return;
        }
        if (!settings.is_object())
            Fail("settings", "must be an object (general, pages, compile, page_list) or a list of records");
        Known(settings, "settings", {"general", "pages", "compile", "page_list", "records"});
        if (settings.contains("general"))
            ReadSettingGroup(settings["general"], "", ikGeneral, "settings.general");
        if (settings.contains("pages")) {
            const Json &pages = settings["pages"];
            if (!pages.is_object())
                Fail("settings.pages", "must be an object of page name: settings");
            for (auto it = pages.begin(); it != pages.end(); ++it) {
                const std::string field = "settings.pages." + it.key();
                AnsiString page = Utf8ToGbk(it.key(), field);
                CheckPageName(page, field);
                ReadSettingGroup(it.value(), page, ikPage, field);
            }
        }
        if (settings.contains("compile"))
            ReadSettingGroup(settings["compile"], std::string(sn::SectionCompile), ikBuild, "settings.compile");
        if (settings.contains("page_list")) {
            const Json &list = settings["page_list"];
            if (!list.is_array())
                Fail("settings.page_list", "must be a list of page names");
            for (std::size_t i = 0; i < list.size(); ++i) {
                const std::string field = "settings.page_list[" + std::to_string(i) + "]";
                AnsiString page = Text(list[i], field);
                CheckPageName(page, field);
                AddSetting(page, ikPageListEntry, "", "");
            }
        }
        if (settings.contains("records"))
            ForEach(settings["records"], "settings.records",
                    [&](const Json &v, const std::string &f) { ReadRawSetting(v, f); });
    }

    // Raw records are written as given, for full control; a name the setup does not know is
    // only a warning here.
    void ReadRawSetting(const Json &v, const std::string &field)
    {
        Known(v, field, {"section", "key", "value", "kind"});
        AnsiString section = OptionalText(v, "section", field);
        AnsiString key = OptionalText(v, "key", field);
        std::uint8_t kind = section.empty() ? ikGeneral : SameText(section, sn::SectionCompile) ? ikBuild : ikPage;
        if (v.contains("kind"))
            kind = static_cast<std::uint8_t>(Integer(v["kind"], field + ".kind", 0, 255));
        const Catalogue::TCatalogueEntry *entry = FindCatalogueEntry(section, key);
        if (kind == ikPageListEntry) {
            if (!IsPageName(section))
                P.Warnings.push_back(field + ": unknown page \"" + GbkToUtf8(section) + "\"" +
                                     NameHint(GbkToUtf8(section), PageNames()));
        } else if (!entry) {
            P.Warnings.push_back(field + ": " + UnknownSetting(section, GbkToUtf8(key)));
        }
        AnsiString value;
        if (v.contains("value"))
            value = entry ? SettingValue(v["value"], entry->Setting, field + ".value") : AnyValue(v["value"], field + ".value");
        AddSetting(section, kind, key, std::move(value));
    }

    // --- registry, shortcuts, components ---

    void ReadRegistry(const Json &v, const std::string &field)
    {
        Known(v, field, {"key", "key_path", "name", "type", "data", "spare"});
        TCOMPILE_REG_DATA entry;
        if (v.contains("key") == v.contains("key_path"))
            Fail(field, "needs either \"key\" (a root key and sub-key) or \"key_path\" (written as it is)");
        entry.KeyPath = v.contains("key") ? RegistryKeyPath(Utf8(v["key"], field + ".key"), field + ".key")
                                          : Text(v["key_path"], field + ".key_path");
        entry.ValueName = OptionalText(v, "name", field);
        entry.ValueType = v.contains("type") ? Named(v["type"], field + ".type", ValueTypes) : rvText;
        if (v.contains("data"))
            entry.Data = RegistryData(v["data"], entry.ValueType, field + ".data");
        entry.SpareText = OptionalText(v, "spare", field);
        P.Info.RegistryEntries.push_back(std::move(entry));
    }

    void ReadShortcut(const Json &v, const std::string &field)
    {
        Known(v, field, {"location", "name", "target", "arguments", "description", "icon", "kind"});
        TCOMPILE_SHOTCUT_DATA entry;
        entry.Location = OptionalText(v, "location", field);
        if (!entry.Location.empty())
            CheckShortcutLocation(entry.Location, field + ".location");
        entry.Name = OptionalText(v, "name", field);
        if (entry.Name.empty())
            Fail(field, "needs a \"name\"");
        if (v.contains("target"))
            entry.Target = PathValue(v["target"], field + ".target", ftFile, false);
        entry.Arguments = OptionalText(v, "arguments", field);
        entry.Description = OptionalText(v, "description", field);
        if (v.contains("icon"))
            entry.IconFile = PathValue(v["icon"], field + ".icon", ftFile, false);
        entry.Kind = v.contains("kind") ? Named(v["kind"], field + ".kind", ShortcutKinds) : skShellLink;
        P.Info.Shortcuts.push_back(std::move(entry));
    }

    void ReadComponent(const Json &v, const std::string &field)
    {
        Known(v, field,
              {"name", "program", "registry_key", "value_name", "phase", "size", "spare1", "spare2", "spare3"});
        TCOMPILE_COMPONENT_DATA entry;
        entry.Name = OptionalText(v, "name", field);
        if (!v.contains("program"))
            Fail(field, "needs a \"program\"");
        entry.Program = PathValue(v["program"], field + ".program", ftComponentProgram, true);
        entry.RegistryKey = OptionalText(v, "registry_key", field);
        entry.ValueName = OptionalText(v, "value_name", field);
        entry.Phase = v.contains("phase") ? Named(v["phase"], field + ".phase", Phases) : cpBeforeFiles;
        entry.FirstSpareText = OptionalText(v, "spare1", field);
        entry.SecondSpareText = OptionalText(v, "spare2", field);
        entry.ThirdSpareText = OptionalText(v, "spare3", field);
        if (v.contains("size")) {
            entry.Size = static_cast<std::uint32_t>(Integer(v["size"], field + ".size", 0, 0xFFFFFFFFll));
        } else {
            for (const TCOMPILE_FILE_DATA &file : P.Info.Files)
                if (file.Type == ftComponentProgram && file.Path == entry.Program)
                    entry.Size = static_cast<std::uint32_t>(std::min<std::int64_t>(file.Size, 0xFFFFFFFFll));
        }
        P.Info.Components.push_back(std::move(entry));
    }

};

} // namespace

std::optional<std::uint64_t> ParseByteSize(const std::string &text)
{
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0])))
        return std::nullopt;
    std::size_t end = 0;
    unsigned long long value;
    try {
        value = std::stoull(text, &end);
    } catch (...) {
        return std::nullopt;
    }
    std::string unit = text.substr(end);
    if (!unit.empty() && (unit.back() == 'B' || unit.back() == 'b') && unit.size() == 2)
        unit.pop_back(); // "64KB"
    int shift = unit.empty() ? 0 : unit == "K" || unit == "k" ? 10 : unit == "M" || unit == "m" ? 20
                                 : unit == "G" || unit == "g" ? 30 : -1;
    if (shift < 0 || value > (~0ull >> shift))
        return std::nullopt;
    return std::uint64_t(value) << shift;
}

std::optional<std::string> NormaliseGuid(const std::string &text)
{
    std::string core = text;
    if (core.size() == 38 && core.front() == '{' && core.back() == '}')
        core = core.substr(1, 36);
    if (core.size() != 36)
        return std::nullopt;
    for (std::size_t i = 0; i < core.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? core[i] != '-' : !std::isxdigit(static_cast<unsigned char>(core[i])))
            return std::nullopt;
        core[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(core[i])));
    }
    return core;
}

std::string NewGuid()
{
    std::random_device random;
    std::uint8_t bytes[16];
    for (std::uint8_t &b : bytes)
        b = static_cast<std::uint8_t>(random());
    bytes[6] = (bytes[6] & 0x0F) | 0x40; // version 4: random
    bytes[8] = (bytes[8] & 0x3F) | 0x80;
    char text[37];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                  bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

void ParseProject(const std::string &json, const std::string &folder, TProject &project)
{
    Json root;
    try {
        root = Json::parse(json);
    } catch (const Json::parse_error &e) {
        throw EFormatError(std::string("project: not valid JSON: ") + e.what());
    }
    project.Folder = folder;
    TProjectReader(project).Read(root);
}

void LoadProject(const std::string &path, TProject &project)
{
    const std::vector<std::uint8_t> text = ReadWholeFile(path);
    try {
        ParseProject(std::string(text.begin(), text.end()), FolderOf(path), project);
    } catch (const EFormatError &e) {
        throw EFormatError(path + ": " + e.what());
    } catch (const EFileError &e) {
        throw EFileError(path + ": " + e.what());
    }
}
