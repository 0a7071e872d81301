// main.cpp: the console program zok2oxel: converts one ZOK song file into an Oxel text file.
#include "zok2oxel/Converter.h"

#include <iostream>
#include <unistd.h>

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    ConverterConsole console{std::cout, std::cerr, ::isatty(STDIN_FILENO) == 1, [] {
                                 // One line or the end of input counts as the key.
                                 for (int c = std::cin.get(); c != EOF && c != '\n'; c = std::cin.get()) {
                                 }
                             }};
    const int code = RunConverter(arguments, console);
    std::cout.flush();
    return code;
}
