// ParserParamReader.cpp: settings values through the Oxel reader.
#include "files/oxel/ParserParamReader.h"

#include "files/oxel/Parser.h"

int ParserParamReader::ReadInt()
{
    return _parser.ReadInt();
}

std::string ParserParamReader::ReadWord()
{
    std::string word;
    _parser.ReadString(word);
    return word;
}

double ParserParamReader::ReadFloat()
{
    return _parser.ReadReal();
}

int32_t ParserParamReader::ReadLength()
{
    return _parser.ReadLength();
}

uint32_t ParserParamReader::ReadColor()
{
    return _parser.ReadColor();
}

std::string ParserParamReader::ReadValueString()
{
    std::string value;
    _parser.ReadStringValue(value);
    return value;
}

std::string ParserParamReader::ReadToken()
{
    std::string token;
    _parser.ReadString(token);
    return token;
}

void ParserParamReader::ExpectChar(char c)
{
    _parser.SkipWhitespace();
    _parser.Expect(c);
}
