// Clipboard.cpp: the clipboard functions over QClipboard.
#include "Lib/widgets/Clipboard.h"

#include "core/text/CodePage.h"
#include "core/text/StringUtils.h"
#include "text/TextBase.h"

#include <QApplication>
#include <QByteArray>
#include <QClipboard>
#include <QMimeData>
#include <QString>

namespace {

QClipboard* Board()
{
    return QGuiApplication::instance() ? QGuiApplication::clipboard() : nullptr;
}

QString FromWindows1252(const std::string& text)
{
    const std::string utf8 = ToUtf8(text, CodePage::Windows1252);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToWindows1252(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return FromUtf8(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())),
                    CodePage::Windows1252);
}

// Puts the own format and the plain copy on the clipboard in one step, so
// that both are offered together.
bool PutTwo(const std::string& format, const std::string& own, const std::string& plain)
{
    QClipboard* board = Board();
    if (!board)
        return false;
    auto* data = new QMimeData;
    data->setData(QString::fromStdString(ClipboardMimeType(format)),
                  QByteArray(own.data(), static_cast<qsizetype>(own.size())));
    data->setText(FromWindows1252(plain));
    board->setMimeData(data);
    const QMimeData* now = board->mimeData();
    return now && now->hasFormat(QString::fromStdString(ClipboardMimeType(format)));
}

} // namespace

std::string ClipboardMimeType(const std::string& formatName)
{
    if (formatName.empty() || formatName == "CF_TEXT")
        return "text/plain";
    return "application/x-tavrin-" + Lower(NCCompareLeft(formatName, "TAVRIN_") ? formatName.substr(7) : formatName);
}

bool IsClipboardFormatReady(const std::string& formatName)
{
    QClipboard* board = Board();
    const QMimeData* data = board ? board->mimeData() : nullptr;
    return data && data->hasFormat(QString::fromStdString(ClipboardMimeType(formatName)));
}

bool ClearClipboard()
{
    QClipboard* board = Board();
    if (!board)
        return false;
    board->clear();
    return true;
}

bool CopyTextToClipboard(const char* text)
{
    QClipboard* board = Board();
    if (!board)
        return false;
    board->setText(FromWindows1252(text ? text : ""));
    return true;
}

bool CopyStringToClipboard(const std::string& text)
{
    return CopyTextToClipboard(text.c_str());
}

std::string GetClipboardText()
{
    QClipboard* board = Board();
    return board ? ToWindows1252(board->text()) : std::string();
}

bool CopyOxelToClipboard(const std::string& oxel)
{
    return PutTwo(kOxelFormat, oxel, oxel);
}

bool CopyOxelTextToClipboard(const std::string& oxelText, const std::string& plainText)
{
    return PutTwo(kOxelTextFormat, oxelText, plainText);
}

std::string GetClipboardFormatText(const std::string& formatName)
{
    QClipboard* board = Board();
    const QMimeData* data = board ? board->mimeData() : nullptr;
    if (!data)
        return "";
    const std::string mime = ClipboardMimeType(formatName);
    if (mime == "text/plain")
        return ToWindows1252(data->text());
    const QByteArray bytes = data->data(QString::fromStdString(mime));
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

std::string GetOxelFromClipboard()
{
    return GetClipboardFormatText(kOxelFormat);
}

std::string GetOxelTextFromClipboard()
{
    return GetClipboardFormatText(kOxelTextFormat);
}

namespace {

class SystemTextClipboard : public TextClipboard
{
public:
    void Set(const std::string& plainText, const std::string& markup) override
    {
        if (markup.empty())
            CopyStringToClipboard(plainText);
        else
            CopyOxelTextToClipboard(markup, plainText);
    }
    bool HasPlainText() const override { return IsClipboardFormatReady("CF_TEXT"); }
    bool HasMarkup() const override { return IsClipboardFormatReady(kOxelTextFormat); }
    std::string GetPlainText() const override { return GetClipboardText(); }
    std::string GetMarkup() const override { return GetOxelTextFromClipboard(); }
    void SetMusic(const std::string& oxel) override { CopyOxelToClipboard(oxel); }
    bool HasMusic() const override { return IsClipboardFormatReady(kOxelFormat); }
    std::string GetMusic() const override { return GetOxelFromClipboard(); }
};

} // namespace

void InstallSystemTextClipboard()
{
    static SystemTextClipboard clipboard;
    SetTextClipboard(&clipboard);
}
