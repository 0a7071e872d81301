// SelfTestsFiles.cpp: the self-tests of the HTML colour text and of the path,
// folder and file utilities. Path texts that are only taken apart keep their
// drive form ("K:/Sandbox/..."), which the utilities read on every system;
// whatever touches the disk works in the sandbox folder (SelfTestSandbox).
#include "diagnostics/SelfTest.h"

#include "core/files/FileUtils.h"
#include "core/files/PathUtils.h"
#include "interchange/export/HtmlSite.h"

#include <sstream>
#include <string>

SELFTEST(ColorHTMLt1Test, "t1Test")
{
    std::ostringstream oss;
    oss << ColorHTML(0);
    SELFTEST_CHECK(t, oss.str() == "000000");
    oss.str("");
    oss << ColorHTML(255);
    SELFTEST_CHECK(t, oss.str() == "ff0000");
}

SELFTEST(Exist1Test, "1Test")
{
    const std::string sandbox = SelfTestSandbox();
    const std::string a = sandbox + "len120.txt";
    const std::string b = sandbox + "len120-X.txt";
    const std::string c = sandbox + "somename.xyz";
    SELFTEST_CHECK(t, FileExist(a));
    SELFTEST_CHECK(t, !FileExist(c));
    SELFTEST_CHECK(t, LenFile(a) == 120);
    CopyFileChecked(a, b);
    SELFTEST_CHECK(t, FileExist(b));
    SELFTEST_CHECK(t, LenFile(b) == 120);
    RemoveFile(b);
    SELFTEST_CHECK(t, !FileExist(b));
}

SELFTEST(Path1Test, "1Test")
{
    const std::string a = "K:/Sandbox/len120.txt";
    SELFTEST_CHECK(t, GetExtensionFromPath(a) == ".txt");
    SELFTEST_CHECK(t, GetFileNameFromPath(a) == "len120.txt");
    SELFTEST_CHECK(t, GetFileTitleFromPath(a) == "len120");
    SELFTEST_CHECK(t, GetPathOnly(a) == "K:/Sandbox/");

    SELFTEST_CHECK(t, GetPathOnly("K:/") == "K:/");
    SELFTEST_CHECK(t, GetPathOnly("K:/a") == "K:/");
    SELFTEST_CHECK(t, GetPathOnly("K:/a/") == "K:/a/");
    SELFTEST_CHECK(t, GetPathOnly("/") == "/");
    SELFTEST_CHECK(t, GetPathOnly("aaa") == "");

    std::string b = a;
    AppendToFileTitle(b, "");
    SELFTEST_CHECK(t, b==a);
    PrependToFileName(b, "");
    SELFTEST_CHECK(t, b==a);
    AppendToFileTitle(b, "x");
    SELFTEST_CHECK(t, b=="K:/Sandbox/len120x.txt");
    PrependToFileName(b, "y");
    SELFTEST_CHECK(t, b=="K:/Sandbox/ylen120x.txt");

    b = GetTempFolder();
    SELFTEST_CHECK(t, ExistDirectory(b));

    std::string longpath = "K:/Sandbox/aaaaa/bbbbbb/len120.txt";
    longpath = ShortenInMiddle(longpath, 16);
    SELFTEST_CHECK(t, longpath.size() == 16);

    b = a;
    ReplaceExtension(b, "mnop");
    SELFTEST_CHECK(t, b=="K:/Sandbox/len120.mnop");
    b = a;
    ReplaceExtension(b, "");
    SELFTEST_CHECK(t, b=="K:/Sandbox/len120");

    // Folders made and removed on the disk, by full and by relative path.
    const std::string sandbox = SelfTestSandbox();
    std::string d = sandbox + "tmpdir";
    if (ExistDirectory(d))
        RemoveFolder(d);
    SELFTEST_CHECK(t, !ExistDirectory(d));
    CreateFolder(d);
    SELFTEST_CHECK(t, ExistDirectory(d));
    RemoveFolder(d);
    // The current folder is the process's: the test puts it back, so that
    // nothing after it reads relative paths from the sandbox.
    const std::string previous = GetCurrentFolder();
    SetCurrentFolder(sandbox);
    CreateFolder("bobo");
    SELFTEST_CHECK(t, ExistDirectory("bobo"));
    SELFTEST_CHECK(t, ExistDirectory(sandbox + "bobo"));
    RemoveFolder("bobo");
    SELFTEST_CHECK(t, !ExistDirectory(sandbox + "bobo"));
    SetCurrentFolder(previous);

    d = "K:/Sandbox/tmpdir/";
    d = GetParentFolder(d);
    SELFTEST_CHECK(t, d == "K:/Sandbox/");
    d = GetParentFolder(d);
    SELFTEST_CHECK(t, d == "K:/");
    d = "K:/Sandbox/tmpdir";
    d = GetParentFolder(d);
    SELFTEST_CHECK(t, d == "K:/Sandbox/");
    d = "K:/a";
    d = GetParentFolder(d);
    SELFTEST_CHECK(t, d == "K:/");
}

SELFTEST(Validchar1Test, "1Test")
{
    std::string a = "/\\";
    MakeValidFileName(a);
    SELFTEST_CHECK(t, a == "__");
    a = "a<b>";
    MakeValidFileName(a);
    SELFTEST_CHECK(t, a == "a_b_");
    a = "E:\\ab/c";
    MakeValidPath(a);
    SELFTEST_CHECK(t, a == "E:\\ab/c");
    a = "E:\\a:bc";
    MakeValidPath(a);
    SELFTEST_CHECK(t, a == "E:\\a_bc");
}
