// NativeDocStorage.h: a document read from and written to the native file format.
#pragma once

#include "document/DocStorage.h"

class NativeDocStorage final : public DocStorage
{
public:
    void WriteBinary(Doc& doc, BinaryStream& s) override;
    CommentedInt LoadFromBinaryStream(Doc& doc, BinaryStream& s, bool onlyPiece, bool noReformat) override;
    CommentedInt LoadFromBINFile(Doc& doc, const std::string& path, bool append, bool onlyPiece,
                                 bool keepFonts) override;
    void SaveToBINFile(Doc& doc, const std::string& path, bool asCopy) override;
};

// The native storage, which InstallFilesServices gives the documents.
NativeDocStorage& TheNativeDocStorage();
