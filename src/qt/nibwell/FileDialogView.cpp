#include "qt/nibwell/FileDialogView.h"

#include <filesystem>

#include "platform/DevicePaths.h"
#include "platform/Translation.h"
#include "qt/host/HostNames.h"
#include "qt/host/QtHost.h"

namespace dorimo {
namespace {

// The patterns of a filter entry as the Qt dialog expects them: separated by spaces.
QString QtPatterns(const QString& patterns) {
    QStringList list = patterns.split(u';', Qt::SkipEmptyParts);
    for (QString& pattern : list) {
        pattern = pattern.trimmed();
        if (pattern == u"*.*") pattern = QStringLiteral("*");
    }
    return list.join(u' ');
}

}  // namespace

QStringList NameFiltersFrom(std::u16string_view filter) {
    const QStringList parts = ToQString(filter).split(u'|');
    QStringList filters;
    // The list ends at the first entry without a description or a pattern (the closing "||").
    for (qsizetype i = 0; i + 1 < parts.size() && !parts[i].isEmpty() && !parts[i + 1].isEmpty();
         i += 2) {
        QString description = parts[i];
        // A description that already shows its patterns in brackets gets the Qt form of them.
        if (const qsizetype bracket = description.lastIndexOf(u'(');
            bracket > 0 && description.endsWith(u')')) {
            description.truncate(bracket);
        }
        filters << description.trimmed() + QStringLiteral(" (") + QtPatterns(parts[i + 1]) + u')';
    }
    return filters;
}

FileDialogView::FileDialogView(FileDialogModel& model, QWidget* parent)
    : QFileDialog(parent), model_(model) {
    const bool open = model.mode == FileDialogModel::Mode::Open;
    setAcceptMode(open ? AcceptOpen : AcceptSave);
    setFileMode(open ? ExistingFile : AnyFile);
    setNameFilters(NameFiltersFrom(model.filter));
    setDefaultSuffix(ToQString(model.defaultExtension));
    setOption(DontConfirmOverwrite, !model.overwritePrompt);
    // A name without a folder is offered in the folder dorimo loads its pens from.
    const QString path = ToQString(model.path);
    if (!path.contains(u'/') && !path.contains(u'\\')) {
        const std::filesystem::path pens = devicepaths::DataFolder() / "pen";
        std::error_code ignored;
        std::filesystem::create_directories(pens, ignored);
        setDirectory(QString::fromStdString(pens.string()));
    }
    selectFile(path);
}

void FileDialogView::done(int result) {
    if (result == Accepted) {
        const std::optional<std::u16string> chosen = FileTheDialogChose(*this);
        if (!chosen) return;
        model_.path = *chosen;
    }
    QFileDialog::done(result);
}

void RegisterFileDialogView() {
    RegisterDialog<FileDialogModel>([](FileDialogModel& model, QWidget* parent) {
        return std::unique_ptr<QDialog>(new FileDialogView(model, parent));
    });
}

}  // namespace dorimo
