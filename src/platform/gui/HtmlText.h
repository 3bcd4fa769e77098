#pragma once
// The readable text of a document, for when no HTML engine can show it: tags removed,
// character references decoded, paragraphs, line breaks and list items kept, white space
// collapsed as a browser collapses it. The bytes are read in the charset the document declares
// (a byte-order mark, or a meta charset), otherwise as code page 936.

#include <string>
#include <string_view>

// The code page of a declared charset name ("gb2312", "utf-8", ...); 0 when it is unknown.
unsigned CodePageOfCharset(std::string_view charset);

// The code page a document's bytes are in: its byte-order mark, its declared charset, or 936.
unsigned DocumentCodePage(std::string_view bytes);

// Lines are separated by CR LF, as a multi-line edit box wants them.
std::wstring HtmlToText(std::string_view bytes);
// A document that is not HTML (a .txt readme): only decoded, line breaks made CR LF.
std::wstring PlainDocumentText(std::string_view bytes);
