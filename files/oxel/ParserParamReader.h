// ParserParamReader.h: settings variables read their values through the Oxel reader.
#pragma once

#include "core/lua/ParamReader.h"

class Parser;

// The reads a settings variable asks for, answered by the Oxel reader's own
// lexical rules. A read that fails reports through the reader's error.
class ParserParamReader : public ParamReader
{
public:
    explicit ParserParamReader(Parser& parser) : _parser(parser) {}

    int ReadInt() override;
    std::string ReadWord() override;
    double ReadFloat() override;
    int32_t ReadLength() override;
    uint32_t ReadColor() override;
    std::string ReadValueString() override;
    std::string ReadToken() override;
    void ExpectChar(char c) override;

private:
    Parser& _parser;
};
