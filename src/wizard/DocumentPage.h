#pragma once
// What the agreement and readme pages share: a document, shown in an HTML view that fills a
// panel of the page, loaded once when the page is created.

#include "core/AnsiString.h"

class THtmlView;

// Navigates the view to path when the path is not empty and the file exists; otherwise the
// view stays blank.
void ShowPageDocument(THtmlView &view, const AnsiString &path);
