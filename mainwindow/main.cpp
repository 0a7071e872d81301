// main.cpp: the entry point of tavrin.
#include "mainwindow/Program.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    return RunProgram(args);
}
