/*
 * Joins the browser core to a Qt main window. Qt's events become calls on browser_, which answers
 * through the BrowserFront overrides and the file list's change callback. The browser is opened by
 * the first layout with a real size, and later layouts resize it. Key presses pass through a
 * filter on the whole application, so the browser can take them before the focused control does.
 * Two flags hold this together: syncing_ marks selection changes made by the program, and
 * canvasOpen_ marks the window as inactive while a canvas is up.
 */
#include "qt/dorimo/BrowserMainWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QScroller>
#include <QStyle>
#include <QTableView>
#include <cmath>

#include "browser/BrowserMenu.h"
#include "platform/VirtualKeyCodes.h"
#include "qt/dorimo/CanvasWindow.h"
#include "qt/dorimo/FileListModel.h"
#include "qt/dorimo/PicturePrinting.h"
#include "qt/dorimo/VirtualKeys.h"
#include "qt/dorimo/WindowPlacement.h"
#include "qt/host/HostNames.h"

namespace dorimo {
namespace {

// The list's face "ＭＳ Ｐ ゴシック" as the font system knows it.
constexpr const char* kListFontFamily = "IPAPGothic";

}  // namespace

PreviewWidget::PreviewWidget(QWidget* parent) : QWidget(parent) {
    // Tells Qt not to clear the background first, so paintEvent has to cover the whole widget
    // itself; its gray fill does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewWidget::Show(const PixelBuffer& surface, const Rect& area) {
    // A new image is made only when the surface changes size. It starts gray because the copy
    // below brings in just the given area, and the rest would otherwise be uninitialised.
    if (image_.width() != surface.width || image_.height() != surface.height) {
        image_ = QImage(surface.width, surface.height, QImage::Format_BGR888);
        image_.fill(Qt::gray);
    }
    CopyToQImage(surface, area, image_);
    update();
}

void PreviewWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::gray);
    // Drawn pixel for pixel from the top left corner, without scaling. Where the widget is larger
    // than the image, the gray fill stays visible.
    if (!image_.isNull()) painter.drawImage(0, 0, image_, 0, 0, width(), height());
}

void PreviewWidget::mousePressEvent(QMouseEvent* event) {
    if (browser_ == nullptr || event->button() != Qt::LeftButton) return;
    // The event's position is relative to this widget, and pos() is the widget's place in the
    // client area. With the pane at (0, 216), a tap at (10, 5) reaches the browser as (10, 221).
    const QPoint p = event->position().toPoint() + pos();
    browser_->StylusDown(p.x(), p.y());
}

// Qt delivers the second press of a quick pair as a double-click, so without this the browser
// would get a StylusUp with no StylusDown before it.
void PreviewWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void PreviewWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (browser_ == nullptr || event->button() != Qt::LeftButton) return;
    const QPoint p = event->position().toPoint() + pos();
    browser_->StylusUp(p.x(), p.y());
}

// Members are initialised in the order the class declares them, and later ones use earlier ones:
// browser_ needs host_, fileCommands_ needs browser_ and dialup_, the child widgets need client_,
// and the list model needs the browser's file list. Keep that order when adding members.
BrowserMainWindow::BrowserMainWindow(QWidget* parent)
    : QMainWindow(parent),
      host_(this),
      browser_(host_, *this),
      dialup_([this] { host_.PumpMessages(); }),
      fileCommands_(browser_, *this, dialup_),
      client_(new QWidget(this)),
      folderBox_(new QComboBox(client_)),
      fileView_(new QTableView(client_)),
      fileModel_(new FileListModel(browser_.fileList(), this)),
      preview_(new PreviewWidget(client_)) {
    setWindowTitle(ToQString(BrowserWindow::kTitle));
    host_.SetProgramName(BrowserWindow::kTitle);
    setCentralWidget(client_);
    BuildMenu();

    fileView_->setModel(fileModel_);
    fileView_->setObjectName(QStringLiteral("qklv"));
    fileView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    fileView_->setSelectionMode(QAbstractItemView::SingleSelection);
    fileView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fileView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    fileView_->setShowGrid(false);
    fileView_->setWordWrap(false);
    fileView_->verticalHeader()->hide();
    fileView_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fileView_->horizontalHeader()->setHighlightSections(false);
    // A finger dragged over the list scrolls it, as on a phone; a tap still selects.
    fileView_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    QScroller::grabGesture(fileView_->viewport(), QScroller::TouchGesture);
    fileView_->horizontalHeader()->setSectionsClickable(true);
    fileView_->setTextElideMode(Qt::ElideRight);
    connect(fileView_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        // The section number indexes kListColumns below, so a number outside the table is dropped.
        if (column < 0 || column >= static_cast<int>(kListColumns.size())) return;
        // Sorting comes first, since the mark and the column widths are both worked out from the
        // order it leaves behind.
        browser_.SortBy(kListColumns[static_cast<std::size_t>(column)].sortedBy);
        ShowListOrder();
        FitColumns();
    });
    // Has to follow setModel, which gives the view a new selection model; a connection made
    // earlier would listen to the old one.
    connect(fileView_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { UserSelected(); });
    // A double-click is passed on as the Enter key, so both take the same path through the
    // browser.
    connect(fileView_, &QTableView::doubleClicked, this, [this] { browser_.KeyDown(vk::kEnter); });
    browser_.fileList().SetChanged([this] { ListChanged(); });

    // The activated signal comes from the user's choice and not from setCurrentIndex, so
    // FoldersChanged does not choose a folder again.
    connect(folderBox_, &QComboBox::activated, this,
            [this](int index) { browser_.ChooseFolder(index); });
    preview_->SetBrowser(&browser_);
    browser_.SetIconCommands([this](int icon) { fileCommands_.Run(icon); });
    client_->installEventFilter(this);
    qApp->installEventFilter(this);
    setAcceptDrops(true);
}

// The child widgets are deleted by the base class, after browser_ and the other members are gone.
// So the event filter, the list callback and the preview's pointer are taken away here, while
// everything they refer to still exists. browser_.Close() may run a second time here, after
// closeEvent.
BrowserMainWindow::~BrowserMainWindow() {
    qApp->removeEventFilter(this);
    browser_.Close();
    browser_.fileList().SetChanged({});
    preview_->SetBrowser(nullptr);
}

void BrowserMainWindow::BuildMenu() {
    for (const MenuPopup& popup : kBrowserMenu) {
        QMenu* menu = menuBar()->addMenu(ToQString(popup.title));
        for (const MenuEntry& entry : popup.entries) {
            // A popup's entries end at kMenuEnd, and what follows it in the table is not read.
            // Command 0 stands for a separator.
            if (entry.command == kMenuEnd) break;
            if (entry.command == 0) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(ToQString(entry.text));
            // Copied so that the handler holds the number itself and not a reference to the loop's
            // entry.
            const int command = entry.command;
            connect(action, &QAction::triggered, this,
                    [this, command] { browser_.RunCommand(command); });
            actions_[command] = action;
        }
    }
}

// Returns null for a command that has no menu item, so callers have to check.
QAction* BrowserMainWindow::commandAction(int command) const {
    const auto found = actions_.find(command);
    return found != actions_.end() ? found->second : nullptr;
}

// The folder box on top, the list below it down to two fifths of the rest, the preview pane
// from the list's foot to the bottom, all at the client's full width.
void BrowserMainWindow::LayOut() {
    const int width = client_->width(), height = client_->height();
    // A client area without a size would give empty panes, so the browser is not opened until
    // there is a real one.
    if (width <= 0 || height <= 0) return;
    const bool wide = width >= BrowserWindow::kWideWidth;
    const int boxHeight = folderBox_->sizeHint().height();
    folderBox_->setGeometry(0, 0, width, boxHeight);
    // With a height of 500 and a box of 25, the list ends at 25 + 475 * 2 / 5 = 215. The pane
    // below then starts at 216 and is 284 high, which leaves one free row between the two.
    const int listBottom = boxHeight + (height - boxHeight) * 2 / 5;
    fileView_->setGeometry(0, boxHeight, width, listBottom - boxHeight);
    QFont font(QString::fromLatin1(kListFontFamily));
    font.setPixelSize(ListFontHeight(wide));
    fileView_->setFont(font);
    fileView_->verticalHeader()->setDefaultSectionSize(ListFontHeight(wide) + 4);
    // Needs the font set above, because the columns are measured with the view's current font.
    FitColumns();
    const Rect pane{0, listBottom + 1, width, height - listBottom - 1};
    preview_->setGeometry(pane.x, pane.y, pane.w, pane.h);
    // Only the first layout opens the browser. A later Open would start it anew where a change of
    // size is all that is meant.
    if (browser_.initialised()) {
        browser_.Resize(pane, width);
    } else {
        browser_.Open(pane, width);
        ShowListOrder();
    }
}

void BrowserMainWindow::FitColumns() {
    QHeaderView& header = *fileView_->horizontalHeader();
    const QFontMetricsF rows(fileView_->font()), titles(header.font());
    // Text widths with their fractions, and a pixel over: the cells lay text out unrounded.
    const auto widthOf = [](const QFontMetricsF& metrics, std::u16string_view text) {
        // A text 40.2 pixels wide counts as 42: rounded up to 41, and one more.
        return static_cast<int>(std::ceil(metrics.horizontalAdvance(ToQString(text)))) + 1;
    };
    QStyle& style = *fileView_->style();
    // The room a cell leaves around its text, and a header around its title (and the mark of
    // the order on the column sorted by).
    const int cellMargin =
        2 * (style.pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, fileView_) + 1);
    const int headerMargin = 2 * style.pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    const int markWidth = style.pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, &header);
    const std::optional<ListOrder>& order = browser_.listOrder();
    const std::vector<FileListItem>& items = browser_.fileList().items();
    std::array<int, 3> needed{};
    for (std::size_t c = 0; c < kListColumns.size(); ++c) {
        // The texts of a column differ little but in length: the longest stands for them all.
        std::u16string_view longest;
        for (const FileListItem& item : items) {
            // The column's number picks the field, so kListColumns has to keep the order name,
            // size, modified.
            const std::u16string& text = c == 0 ? item.name : c == 1 ? item.size : item.modified;
            if (text.size() > longest.size()) longest = text;
        }
        const bool marked = order && order->column == kListColumns[c].sortedBy;
        // Whichever is wider decides, the longest cell or the title. The room for the sort mark is
        // added to the title's side and only on the sorted column.
        needed[c] = std::max(
            widthOf(rows, longest) + cellMargin,
            widthOf(titles, kListColumns[c].title) + headerMargin + (marked ? markWidth : 0));
    }
    // The scroll bar is set to be shown at all times, so its width is taken off whether or not the
    // list is long enough to scroll.
    const int listWidth = fileView_->width() - 2 * fileView_->frameWidth() -
                          fileView_->verticalScrollBar()->sizeHint().width();
    const std::array<int, 3> widths = ListColumnWidths(listWidth, needed);
    for (std::size_t c = 0; c < widths.size(); ++c) {
        fileView_->setColumnWidth(static_cast<int>(c), widths[c]);
    }
}

void BrowserMainWindow::ShowListOrder() {
    QHeaderView& header = *fileView_->horizontalHeader();
    const std::optional<ListOrder>& order = browser_.listOrder();
    // Without a chosen order the mark is hidden and the header is otherwise left as it was.
    header.setSortIndicatorShown(order.has_value());
    if (!order) return;
    for (std::size_t c = 0; c < kListColumns.size(); ++c) {
        if (kListColumns[c].sortedBy != order->column) continue;
        header.setSortIndicator(static_cast<int>(c),
                                order->descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    }
}

void BrowserMainWindow::ListChanged() {
    FitColumns();
    // The selection calls below emit selectionChanged, which leads to UserSelected. The flag keeps
    // that from writing the program's own change back to the file list as if the user had made it.
    syncing_ = true;
    fileModel_->Reset();
    const auto selected = browser_.fileList().selected();
    if (selected) {
        const QModelIndex index = fileModel_->index(static_cast<int>(*selected), 0);
        fileView_->selectionModel()->select(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Moves the current cell, from which the arrow keys go on, and leaves the selection just
        // made as it is.
        fileView_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        fileView_->scrollTo(index);
    } else {
        fileView_->selectionModel()->clearSelection();
    }
    syncing_ = false;
}

void BrowserMainWindow::UserSelected() {
    if (syncing_) return;
    const QModelIndexList rows = fileView_->selectionModel()->selectedRows();
    // Rows and list items share their numbering, so the row goes to the list unchanged; an empty
    // selection becomes nullopt.
    browser_.fileList().SetSelected(rows.isEmpty() ? std::nullopt
                                                   : std::optional<std::size_t>(rows[0].row()));
}

void BrowserMainWindow::CopyPreview(const PixelBuffer& surface, const Rect& area, int, int) {
    preview_->Show(surface, area);
}

void BrowserMainWindow::FoldersChanged() {
    // Clearing and refilling the box changes its index several times, and the blocker keeps those
    // steps from being signalled.
    const QSignalBlocker blocker(folderBox_);
    QStringList folders;
    for (const auto& folder : browser_.folders()) folders.append(ToQString(folder));
    // A new choice in the same list only moves the selection, also while the box reports it.
    QStringList shown;
    for (int i = 0; i < folderBox_->count(); ++i) shown.append(folderBox_->itemText(i));
    if (shown != folders) {
        folderBox_->clear();
        folderBox_->addItems(folders);
    }
    // Needed in both cases: a refilled box does not stand on the right entry, and an unchanged one
    // may have a new choice.
    folderBox_->setCurrentIndex(browser_.folderIndex());
}

bool BrowserMainWindow::IsActive() const {
    // Key presses and drops are checked against this, so they do not reach the browser behind a
    // canvas or a modal dialog.
    return !canvasOpen_ && QApplication::activeModalWidget() == nullptr;
}

void BrowserMainWindow::RunCanvas(Picture& picture, SettingsRecord& settings) {
    // The canvas deletes itself when closed, and the QPointer turns null at that moment. The
    // function waits for this, so the picture and settings must stay valid until it returns.
    QPointer<CanvasWindow> canvas = new CanvasWindow(picture, settings);
    canvas->setAttribute(Qt::WA_DeleteOnClose);
    canvas->setWindowModality(Qt::ApplicationModal);
    canvas->resize(size());
    canvas->move(pos());
    if (isFullScreen()) canvas->setWindowState(Qt::WindowFullScreen);
    QEventLoop loop;
    connect(canvas, &QObject::destroyed, &loop, &QEventLoop::quit);
    // Set before the canvas is shown, so the browser already counts as inactive when the first
    // events arrive.
    canvasOpen_ = true;
    canvas->show();
    canvas->raise();
    canvas->activateWindow();
    if (canvasShown_) canvasShown_(*canvas);
    // The callback may have got rid of the canvas already. Its destroyed signal would then have
    // passed before the loop started, and exec() would have nothing left to end it.
    if (canvas) loop.exec();
    canvasOpen_ = false;
    activateWindow();
}

void BrowserMainWindow::PrintPicture(Picture& picture) {
    PrintPreviewPicture(host_, this, picture);
}

void BrowserMainWindow::CloseWindow() {
    // Goes through closeEvent, so closing from the browser's side ends in the same
    // browser_.Close() as the title bar's button.
    close();
}

void BrowserMainWindow::closeEvent(QCloseEvent* event) {
    browser_.Close();
    event->accept();
}

void BrowserMainWindow::PasteFromClipboard() {
    const QImage image = QGuiApplication::clipboard()->image();
    Picture picture;
    // Nothing usable on the clipboard, or a surface that cannot be made, is reported to the
    // browser as a null picture, which leaves the response to it.
    if (image.isNull() || !picture.CreateSurface(image.width(), image.height())) {
        browser_.Paste(nullptr);
        return;
    }
    CopyFromQImage(image, picture.Surface());
    // The picture is a local, so the pointer is good only for the duration of this call.
    browser_.Paste(&picture);
}

void BrowserMainWindow::OpenDroppedFile(const QString& file) {
    const std::optional<std::u16string> path = DevicePathQtChose(file);
    // No path means that the name cannot be passed on to the browser, so the user is told and
    // nothing is opened.
    if (!path) {
        host_.ShowMessage(kNamesReadAlike, MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    browser_.OpenDropped(*path);
}

void BrowserMainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls() && IsActive()) event->acceptProposedAction();
}

void BrowserMainWindow::dropEvent(QDropEvent* event) {
    const std::optional<QString> file = DroppedFile(*event->mimeData());
    // Looked at again on the drop, since the window may have become inactive since the drag
    // entered and the enter check accepts URLs of any kind.
    if (!file || !IsActive()) return;
    event->acceptProposedAction();
    OpenDroppedFile(*file);
}

void BrowserMainWindow::changeEvent(QEvent* event) {
    // The event comes both when the window gains activation and when it loses it; isActiveWindow()
    // picks out the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) browser_.Paint();
    QMainWindow::changeEvent(event);
}

bool BrowserMainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client_ && event->type() == QEvent::Resize) {
        LayOut();
        // The resize is only observed, and client_ still handles it itself.
        return false;
    }
    // The browser looks at every key before its controls do, while it is in front.
    if (event->type() == QEvent::KeyPress && IsActive() && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        // The cast relies on the KeyPress test above. The widget tests there matter too: Qt sends
        // a key first to the native window object, which is no widget, and keys meant for other
        // windows must pass by.
        const auto& key = *static_cast<QKeyEvent*>(event);
        if (key.key() == Qt::Key_F11 && key.modifiers() == Qt::NoModifier) {
            ToggleFullScreen(*this);
            return true;
        }
        if (key.matches(QKeySequence::Paste)) {
            PasteFromClipboard();
            return true;
        }
        // A key the browser does not use goes on to the control that has the focus, so the list
        // and the folder box keep their own keys.
        if (browser_.KeyDown(VirtualKeyFor(key.key()))) return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace dorimo
