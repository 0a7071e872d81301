// DocPageLayout.h: what the layout does with a page of the document: it sets the
// running texts (headers and footers) on it and draws it.
#pragma once

class DocPage;
class XDC;

// The header and footer texts of the document that are not empty, expanded for the
// page, as page-owned texts at the front of its list (in place of the old ones when
// it runs again).
void BuildRunningTexts(DocPage& page);

// Sets the device's right-page flag (the first, third ... page) and draws every frame
// of the page in list order, running texts first.
void DrawPage(const DocPage& page, XDC& dc);
