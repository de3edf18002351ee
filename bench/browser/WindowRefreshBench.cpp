// What a refresh of a folder of 10 000 pictures blocks the browser window for: the list filled
// by the model, the table told, and the window laid out and painted, all on the window's thread.
// The peer is the same table handed the same 10 000 rows in a QStandardItemModel.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QStandardItemModel>
#include <QTableView>
#include <filesystem>

#include "PictureFolder.h"
#include "qt/dorimo/BrowserMainWindow.h"
#include "qt/host/QtHost.h"

namespace dorimo {
namespace {

void BM_BrowserWindowRefresh(benchmark::State& state) {
    PictureFolder::Get();
    BrowserMainWindow window;
    window.resize(240, 320);
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        window.browser().FillFileList();
        window.repaint();
        QApplication::processEvents();
    }
    if (window.fileView().model()->rowCount() != kPictures) state.SkipWithError("wrong count");
}
BENCHMARK(BM_BrowserWindowRefresh)->Unit(benchmark::kMillisecond);

void BM_StandardItemModelPeer(benchmark::State& state) {
    const auto folder = PictureFolder::Get().path();
    QTableView view;
    view.resize(240, 160);
    view.show();
    QApplication::processEvents();
    for (auto _ : state) {
        auto* model = new QStandardItemModel(kPictures, 3, &view);
        int row = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            model->setItem(row, 0,
                           new QStandardItem(QString::fromStdString(entry.path().filename())));
            model->setItem(row, 1, new QStandardItem(QString::number(entry.file_size())));
            model->setItem(row, 2, new QStandardItem(QStringLiteral("2026/12/18 12:00")));
            ++row;
        }
        QAbstractItemModel* old = view.model();
        view.setModel(model);
        delete old;
        view.repaint();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_StandardItemModelPeer)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dorimo
