#include "ListBox.h"

#include "Text.h"

#include "search/Excerpt.h"
#include "store/FieldLimits.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace gui {
namespace {

// Characters of text a row keeps before its match, more than any list shows.
constexpr int LeadChars = 40;

// Rows placed per turn of the event loop: more than the bank's questions.
constexpr int LayoutBatch = 4000;

const QString Ellipsis = QString(QChar(0x2026));
// Stands before a near entry, which is drawn in its own colour.
const QString NearSign = QStringLiteral("≈ ");

// Draws each row from a bounded excerpt, never from the whole entry text,
// so a record of any length lays out as quickly as a short one. The entry
// under the keyboard cursor gets a focus frame only once it is selected: a
// framed entry that is not selected looks chosen and is not.
class EntryDelegate : public QStyledItemDelegate {
public:
    explicit EntryDelegate(ListBox* list) : QStyledItemDelegate(list), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto* model = qobject_cast<const EntryModel*>(index.model());
        if (!model)
            return;
        QStyleOptionViewItem item(option);
        if (!(item.state & QStyle::State_Selected))
            item.state &= ~QStyle::State_HasFocus;
        item.index = index;
        item.features |= QStyleOptionViewItem::HasDisplay;
        item.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        // Background, selection and focus frame as the skin draws them.
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect textRect =
            style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget).adjusted(margin, 0, -margin, 0);
        const QPalette::ColorGroup group = (option.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        const QColor textColor = option.palette.color(
            group, (option.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text);
        const QFontMetrics metrics(option.font);

        painter->save();
        painter->setFont(option.font);
        painter->setClipRect(textRect);
        int x = textRect.left();
        const bool near = model->entries().kind(static_cast<std::size_t>(index.row())) == EntryKind::Near;
        const QColor plainColor = near && !(option.state & QStyle::State_Selected) ? list_->nearColor() : textColor;
        // Drawn at a point on the base line: with a rectangle and flags,
        // Qt lays each run out once more.
        const int baseLine = textRect.top() + (textRect.height() - metrics.height()) / 2 + metrics.ascent();
        const auto draw = [&](const QString& text, bool marked, int width) {
            if (marked)
                painter->fillRect(QRect(x, textRect.top(), width, textRect.height()), list_->matchBackground());
            painter->setPen(marked ? list_->matchColor() : plainColor);
            painter->drawText(QPoint(x, baseLine), text);
            x += width;
        };
        if (near)
            draw(NearSign, false, metrics.horizontalAdvance(NearSign));
        for (const EntryRun& run : fitEntry(model->excerpt(index.row()), metrics, textRect.right() + 1 - x))
            draw(run.text, run.match && !near, run.width);
        painter->restore();
    }

    // One row's height for every row, whatever its text: rows share it.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem sample(option);
        sample.index = index;
        sample.features |= QStyleOptionViewItem::HasDisplay;
        sample.text = QStringLiteral("题");
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        return style->sizeFromContents(QStyle::CT_ItemViewItem, &sample, QSize(), widget);
    }

private:
    ListBox* list_;
};

// The text cut at the end to fit `width` with "…" after it, even when the
// text alone would fit: more follows it.
EntryRun cutBefore(const EntryRun& run, const QFontMetrics& metrics, int width, int ellipsisWidth)
{
    if (width < ellipsisWidth)
        return {};
    if (run.width > width - ellipsisWidth) {
        const QString cut = metrics.elidedText(run.text, Qt::ElideRight, width);
        // Nothing of a mark left but "…": not drawn as a mark.
        return {cut, run.match && cut != Ellipsis, metrics.horizontalAdvance(cut)};
    }
    return {run.text + Ellipsis, run.match, run.width + ellipsisWidth};
}

// Runs from the first mark on, cut at the right to fit `width`.
QList<EntryRun> fitTail(const QList<EntryRun>& runs, const QFontMetrics& metrics, int width, int ellipsisWidth)
{
    std::vector<int> rest(static_cast<std::size_t>(runs.size()) + 1, 0);
    for (qsizetype k = runs.size() - 1; k >= 0; --k)
        rest[static_cast<std::size_t>(k)] = rest[static_cast<std::size_t>(k) + 1] + runs[k].width;
    QList<EntryRun> shown;
    int left = width;
    for (qsizetype k = 0; k < runs.size(); ++k) {
        if (rest[static_cast<std::size_t>(k)] <= left) {
            shown += runs.mid(k);
            break;
        }
        if (runs[k].width + ellipsisWidth <= left) {
            shown.append(runs[k]);
            left -= runs[k].width;
            continue;
        }
        const EntryRun cut = cutBefore(runs[k], metrics, left, ellipsisWidth);
        if (!cut.text.isEmpty())
            shown.append(cut);
        break;
    }
    return shown;
}

} // namespace

QList<EntryRun> fitEntry(const EntryExcerpt& excerpt, const QFontMetrics& metrics, int width)
{
    QList<EntryRun> runs = excerpt.runs;
    if (excerpt.cutBefore)
        runs.prepend({Ellipsis, false});
    if (excerpt.cutAfter)
        runs.append({Ellipsis, false});
    // Laying out text is what drawing a row costs: each run is measured
    // once and carries its width to the painter.
    int total = 0;
    for (EntryRun& run : runs)
        total += run.width = metrics.horizontalAdvance(run.text);
    if (total <= width)
        return runs;
    const qsizetype firstMark = std::find_if(runs.begin(), runs.end(), [](const EntryRun& r) { return r.match; }) - runs.begin();
    QString front;
    int frontWidth = 0;
    for (qsizetype k = 0; k < firstMark; ++k) {
        front += runs[k].text;
        frontWidth += runs[k].width;
    }
    if (firstMark == runs.size()) {
        const QString cut = metrics.elidedText(front, Qt::ElideRight, width);
        return {{cut, false, metrics.horizontalAdvance(cut)}};
    }
    const QList<EntryRun> tail = runs.mid(firstMark);
    const int markWidth = tail.first().width;
    const int ellipsisWidth = metrics.horizontalAdvance(Ellipsis);
    if (frontWidth + markWidth + ellipsisWidth <= width)
        return runs.mid(0, firstMark) + fitTail(tail, metrics, width - frontWidth, ellipsisWidth);
    // The mark would fall off the right edge: cut in front of it instead,
    // keeping up to a third of the row for the text that leads to it.
    const int leadRoom = std::max(0, std::min(width / 3, width - markWidth - ellipsisWidth));
    const QString shownFront = metrics.elidedText(front, Qt::ElideLeft, leadRoom);
    QList<EntryRun> shown;
    if (!shownFront.isEmpty())
        shown.append({shownFront, false, metrics.horizontalAdvance(shownFront)});
    return shown + fitTail(tail, metrics, width - (shown.isEmpty() ? 0 : shown.first().width), ellipsisWidth);
}

void ListEntries::reserve(std::size_t entries, std::size_t textBytes)
{
    items_.reserve(entries);
    marks_.reserve(entries);
    buffer_.reserve(textBytes);
}

void ListEntries::add(std::string_view text, int value, EntryKind kind)
{
    items_.push_back({buffer_.size(), static_cast<std::uint32_t>(text.size()), value,
                      static_cast<std::uint32_t>(marks_.size()), 0, kind, false});
    buffer_.append(text);
}

void ListEntries::addShared(std::string_view text, int value, EntryKind kind)
{
    items_.push_back({static_cast<std::size_t>(text.data() - source_->data()), static_cast<std::uint32_t>(text.size()),
                      value, static_cast<std::uint32_t>(marks_.size()), 0, kind, true});
}

void ListEntries::mark(std::uint32_t begin, std::uint32_t end)
{
    Item& last = items_.back();
    if (begin >= end || end > last.length || last.markCount == UINT16_MAX)
        return;
    marks_.push_back({begin, end});
    ++last.markCount;
}

int EntryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant EntryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return toQt(entries_.text(row));
    case Qt::ToolTipRole: {
        const std::string_view text = entries_.text(row);
        const std::size_t end = search::advanceChars(text, 0, store::ListTooltipChars);
        QString tip = toQt(text.substr(0, end));
        if (end < text.size())
            tip += Ellipsis;
        return tip;
    }
    case Qt::UserRole:
        return entries_.value(row);
    default:
        return {};
    }
}

void EntryModel::setEntries(ListEntries entries)
{
    beginResetModel();
    entries_ = std::move(entries);
    excerpts_.clear();
    endResetModel();
}

const EntryExcerpt& EntryModel::excerpt(int row) const
{
    auto found = excerpts_.constFind(row);
    if (found != excerpts_.constEnd())
        return *found;
    const auto entry = static_cast<std::size_t>(row);
    const std::string_view text = entries_.text(entry);
    const std::span<const EntryMark> marks = entries_.marks(entry);
    const EntryMark first = marks.empty() ? EntryMark{} : marks.front();
    const auto part = search::excerptAt(text, first.begin, first.end, store::ListEntryChars, LeadChars);
    EntryExcerpt shown;
    shown.cutBefore = part.begin > 0;
    shown.cutAfter = part.end < text.size();
    std::size_t at = part.begin;
    const auto addRun = [&](std::size_t end, bool match) {
        if (end > at)
            shown.runs.append({toQt(text.substr(at, end - at)), match});
        at = std::max(at, end);
    };
    for (const EntryMark& mark : marks) {
        const std::size_t end = std::min<std::size_t>(mark.end, &mark == &marks.front() ? part.markEnd : part.end);
        if (mark.begin < at || end <= mark.begin)
            continue;
        addRun(mark.begin, false);
        addRun(end, true);
    }
    addRun(part.end, false);
    return *excerpts_.insert(row, std::move(shown));
}

void EntryModel::append(std::string_view text, int value)
{
    const int row = rowCount();
    beginInsertRows({}, row, row);
    entries_.add(text, value);
    endInsertRows();
}

ListBox::ListBox(QWidget* parent) : QListView(parent), model_(new EntryModel(this))
{
    setModel(model_);
    setUniformItemSizes(true);
    // QListView places every row when the entries change; 100,000 rows take
    // milliseconds. The first rows, all a list of the bank's size, are
    // placed at once, the rest a batch per turn of the event loop, so the
    // list shows within the frame and keys still work meanwhile.
    setLayoutMode(QListView::Batched);
    setBatchSize(LayoutBatch);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows share one height and width (100,000 of them lay out at once), so a
    // long question is cut to the row around its first mark; the detail
    // shows it whole.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { Q_EMIT selectionChanged(); });
    connect(this, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        Q_EMIT entryDoubleClicked(index.row());
    });
    setItemDelegate(new EntryDelegate(this));
}

void ListBox::keyPressEvent(QKeyEvent* event)
{
    // Tabbing in puts the cursor on the first entry without choosing it;
    // the first Down then chooses that entry rather than skipping it.
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier && currentIndex().isValid()
        && !selectionModel()->hasSelection()) {
        select(currentIndex().row());
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void ListBox::clear() { model_->setEntries({}); }

void ListBox::addEntry(std::string_view text, int value)
{
    model_->append(text, value);
}

void ListBox::setEntries(ListEntries entries)
{
    model_->setEntries(std::move(entries));
}

void ListBox::setMatchBackground(const QColor& color)
{
    matchBackground_ = color;
    viewport()->update();
}

void ListBox::setMatchColor(const QColor& color)
{
    matchColor_ = color;
    viewport()->update();
}

void ListBox::setNearColor(const QColor& color)
{
    nearColor_ = color;
    viewport()->update();
}

int ListBox::count() const { return model_->rowCount(); }

int ListBox::selectedIndex() const
{
    const QModelIndexList rows = selectionModel()->selectedIndexes();
    return rows.isEmpty() ? -1 : rows.first().row();
}

int ListBox::itemValue(int index) const
{
    return index >= 0 && index < count() ? entries().value(static_cast<std::size_t>(index)) : 0;
}

void ListBox::select(int index)
{
    const QModelIndex modelIndex = model_->index(index, 0);
    setCurrentIndex(modelIndex);
    selectionModel()->select(modelIndex, QItemSelectionModel::ClearAndSelect);
}

} // namespace gui
