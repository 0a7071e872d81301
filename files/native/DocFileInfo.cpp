// DocFileInfo.cpp: reading the header and the first block of the document record for file lists.
#include "files/native/DocFileInfo.h"

#include "core/stream/BinaryStream.h"
#include "core/stream/FileDamage.h"
#include "document/NativeRecordSupport.h"
#include "files/native/NativeContainer.h"
#include "files/native/NativeHeader.h"
#include "files/native/ZipContainer.h"
#include "document/PageGrid.h"

#include <sstream>
#include <stdexcept>

CommentedInt DocFileInfo::ReadFromFile(const std::string& path)
{
    std::string plain;
    try {
        std::string bytes = ReadFileBytes(path);
        if (IsZipArchive(bytes)) {
            if (!UnzipSingleEntry(bytes, plain))
                return CommentedInt(1, "%s", DecompressErrorText());
        } else {
            plain = std::move(bytes);
        }
    } catch (const std::exception& e) {
        PassOnOwnBug();
        return CommentedInt(3, "%s", ReadFailureText(e).c_str());
    }
    std::istringstream in(plain);
    BinaryStream s(&in);
    return ReadFromStream(s);
}

CommentedInt DocFileInfo::ReadFromStream(BinaryStream& s)
{
    try {
        if (s.ReadInt() != kNativeIdentifier)
            return CommentedInt(2, "%s", "Keine Tavrin-Datei (Kennung falsch)");
        version = s.ReadShort();
        revision = s.ReadShort();
        s._version = version;
        s._subVersion = revision;
        if (version < 12)
            return CommentedInt(0);
        if (version >= 100) {
            bool flags[4] = {};
            for (bool& f : flags)
                s.Serialize(f);
        }
        int32_t end = 0;
        s.Serialize(end);
        for (std::string* text : {&title, &composer, &author, &keywords, &comment, &history})
            s.Serialize(*text);
        created.Serialize(s);
        changed.Serialize(s);
        int32_t number = 0;
        bool flag = false;
        std::string text;
        s.Serialize(number);
        s.Serialize(flag);
        s.Serialize(flag);
        s.Serialize(text);
        s.Serialize(text);
        if (version >= 122)
            s.Serialize(flag);
        DocStatistics statistics;
        statistics.Serialize(s);
        CPoint viewPoint;
        s.Serialize(viewPoint);
        s.SerializeMark("GUIS");
        s.Serialize(text);
        if (version >= 105) {
            s.Serialize(number);
            DateTime archived;
            archived.Serialize(s);
        }
        if (version >= 107)
            s.Serialize(text);
        s.WriteEmptyBlock();
        std::vector<int32_t> emptyPages;
        s.SerializeVector(emptyPages);
        // The grids are read into copies: the information leaves the program's own alone.
        PageGrid pageGrid;
        pageGrid.Serialize(s);
        StaffGrid staffGrid;
        staffGrid.Serialize(s);
        s.Serialize(musicFont);
    } catch (const std::exception& e) {
        PassOnOwnBug();
        return CommentedInt(3, "%s", ReadFailureText(e).c_str());
    }
    return CommentedInt(0);
}
