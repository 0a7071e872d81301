// LayoutDocShapes.h: this library's shapes for the document: making its pictures,
// lines and rectangles and walking the shapes it holds (the document's DocShapes).
#pragma once

class DocShapes;

// The shapes installed into the document at start (InstallLayoutServices).
const DocShapes& TheLayoutDocShapes();
