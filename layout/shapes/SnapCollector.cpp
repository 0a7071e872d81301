// SnapCollector.cpp: collecting snapshot rectangles and writing their list.
#include "layout/shapes/SnapCollector.h"

#include "layout/shapes/SnapShapes.h"

#include <fstream>

void SnapCollector1::Visit(ShapeBase& shape)
{
    if (auto* snap = dynamic_cast<SnapShape*>(&shape))
        _snaps.emplace_back(static_cast<const DocumentLocation&>(*this), snap);
}

bool SnapCollector1::Write(const std::string& fileName, const std::string& value) const
{
    std::ofstream out(fileName, std::ios::app | std::ios::binary);
    if (!out)
        return false;
    for (const auto& entry : _snaps)
        out << "  [ [[" << entry.second->GetFilePath() << "]] ] = [[" << value << "]],\n";
    return static_cast<bool>(out.flush());
}
