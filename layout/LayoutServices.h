// LayoutServices.h: the one installer of what the document asks of the layout library.
#pragma once

// Installs this library's formatting passes and operations, its vertical layout of the
// document's pages, its page painter, the answers of its systems to clicks on a piece's
// frames, its shape classes and the moves of its automatic placement into the model's
// hooks. The program, the benchmarks, the picture programs and the fuzz targets get it
// with the model's services (InstallModelServices), as do the test programs through their
// test state. Without it the document lays out, paints and answers nothing.
void InstallLayoutServices();
