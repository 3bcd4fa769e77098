#include "description/SearchParameters.h"

#include "core/TextUtils.h"

namespace {
// Element positions in the stored list. The marker list comes before the flag that precedes it
// in the record; the building tool has always written them in this order.
enum {
    spRegistryLocation,
    spRegistryValueName,
    spWarnIfNotFound,
    spQuitIfNotFound,
    spNotFoundMessage,
    spSearchDisks,
    spMarkerFileNames,
    spSearchSetupDirFirst,
    spElementCount
};

bool IsDecimalInteger(std::string_view text)
{
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}
} // namespace

bool ReadFlagElement(std::string_view element)
{
    // Judged digit by digit rather than converted, so that no number is too long to read.
    if (IsDecimalInteger(element))
        return element.find_first_of("123456789") != std::string_view::npos;
    return SameText(element, "True");
}

TCOMPILE_INSSEARCH_PARMS ParseSearchParameters(std::string_view value)
{
    TStringList elements = SplitDelimited(value);
    elements.resize(spElementCount);
    TCOMPILE_INSSEARCH_PARMS parms;
    parms.RegistryLocation = elements[spRegistryLocation];
    parms.RegistryValueName = elements[spRegistryValueName];
    parms.WarnIfNotFound = ReadFlagElement(elements[spWarnIfNotFound]);
    parms.QuitIfNotFound = ReadFlagElement(elements[spQuitIfNotFound]);
    parms.NotFoundMessage = elements[spNotFoundMessage];
    parms.SearchDisks = ReadFlagElement(elements[spSearchDisks]);
    parms.MarkerFileNames = elements[spMarkerFileNames];
    parms.SearchSetupDirFirst = ReadFlagElement(elements[spSearchSetupDirFirst]);
    return parms;
}
