// XMLElementScope.h: adds an element to an XML document and, when asked,
// enters it for the lifetime of the scope, so writers nest elements by blocks.
#pragma once

#include <string_view>

class XMLDocument;

class XMLElementScope
{
public:
    XMLElementScope(XMLDocument& document, std::string_view name, bool enter);
    ~XMLElementScope();
    XMLElementScope(const XMLElementScope&) = delete;
    XMLElementScope& operator=(const XMLElementScope&) = delete;

private:
    XMLDocument& _document;
    bool _entered = false;
};
