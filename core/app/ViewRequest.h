// ViewRequest.h: the zoom factor and scroll position that a read document asks for; the
// program applies them to the document view once, after the start-up load of the document
// named on the command line, zoom first.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

class ViewRequest
{
public:
    void Clear()
    {
        _zoomSet = false;
        _scrollSet = false;
    }
    void SetZoom(float factor)
    {
        _zoom = factor;
        _zoomSet = true;
    }
    void SetScroll(int32_t x, int32_t y)
    {
        _scrollX = x;
        _scrollY = y;
        _scrollSet = true;
    }
    // "x,y": exactly two integers set the scroll position; any other count leaves the request.
    bool SetScrollFromText(const std::string& text)
    {
        std::vector<int32_t> values;
        size_t start = 0;
        while (start <= text.size()) {
            const size_t comma = text.find(',', start);
            const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            values.push_back(static_cast<int32_t>(std::strtol(part.c_str(), nullptr, 10)));
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
        if (values.size() != 2)
            return false;
        SetScroll(values[0], values[1]);
        return true;
    }
    bool IsSet() const { return _zoomSet || _scrollSet; }
    bool IsZoomSet() const { return _zoomSet; }
    bool IsScrollSet() const { return _scrollSet; }
    float Zoom() const { return _zoom; }
    int32_t ScrollX() const { return _scrollX; }
    int32_t ScrollY() const { return _scrollY; }

private:
    bool _zoomSet = false;
    bool _scrollSet = false;
    float _zoom = 1.0f;      // read only while _zoomSet
    int32_t _scrollX = 0;    // read only while _scrollSet
    int32_t _scrollY = 0;
};
