// LayoutDocShapes.h: this library's shapes for the document: making its pictures,
// lines and rectangles and walking the shapes it holds (the document's DocShapes).
#pragma once

class DocShapes;

// The shapes the document uses unless others are installed.
const DocShapes& TheLayoutDocShapes();
