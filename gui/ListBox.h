#pragma once
// List box of entries with an integer item value each. Texts stay GB18030
// bytes until a row is drawn, so filling it with 100,000 entries converts
// only what is on screen.
#include <QAbstractListModel>
#include <QColor>
#include <QFontMetrics>
#include <QHash>
#include <QListView>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gui {

// A stretch of an entry's text to mark, in bytes, on character starts.
struct EntryMark {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
};

enum class EntryKind : std::uint8_t {
    Match, // its marks are matches and drawn so
    Near,  // only close to what was looked for: drawn apart, nothing marked
};

// Entries kept in one buffer: filling 100,000 of them costs no allocation
// per entry, and dropping them one free. Texts that already lie in one
// shared buffer (the search's copy of the questions) are not copied at all.
class ListEntries {
public:
    void reserve(std::size_t entries, std::size_t textBytes = 0);
    void add(std::string_view text, int value, EntryKind kind = EntryKind::Match);
    // The entries added with addShared() have their texts in `source`,
    // which the entries keep.
    void share(std::shared_ptr<const std::string> source) { source_ = std::move(source); }
    // `text` lies in the shared source.
    void addShared(std::string_view text, int value, EntryKind kind = EntryKind::Match);
    // Marks a stretch of the entry added last; marks come in text order.
    void mark(std::uint32_t begin, std::uint32_t end);
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    std::string_view text(std::size_t i) const
    {
        const Item& item = items_[i];
        return {(item.shared ? source_->data() : buffer_.data()) + item.offset, item.length};
    }
    int value(std::size_t i) const { return items_[i].value; }
    EntryKind kind(std::size_t i) const { return items_[i].kind; }
    std::span<const EntryMark> marks(std::size_t i) const
    {
        return std::span<const EntryMark>(marks_).subspan(items_[i].firstMark, items_[i].markCount);
    }

private:
    struct Item {
        std::size_t offset;
        std::uint32_t length;
        int value;
        std::uint32_t firstMark;
        std::uint16_t markCount;
        EntryKind kind;
        bool shared;
    };
    std::string buffer_; // GB18030 texts, back to back
    std::shared_ptr<const std::string> source_;
    std::vector<Item> items_;
    std::vector<EntryMark> marks_;
};

// One piece of a drawn row; a match is drawn highlighted.
struct EntryRun {
    QString text;
    bool match = false;
    // In pixels, as fitEntry measured it (each run is measured once).
    int width = 0;
    bool operator==(const EntryRun& other) const { return text == other.text && match == other.match; }
};

// What a row lays out: a bounded part of its text around its first mark,
// and whether text was left out before or after it.
struct EntryExcerpt {
    QList<EntryRun> runs;
    bool cutBefore = false;
    bool cutAfter = false;
};

// Fits an excerpt into `width` pixels: "…" stands for what is left out, and
// a first mark that would fall off the right edge is brought in with some
// text before it ("…前文关键字后文…").
QList<EntryRun> fitEntry(const EntryExcerpt& excerpt, const QFontMetrics& metrics, int width);

class EntryModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    // The display role is the whole entry text; the tooltip holds at most
    // store::ListTooltipChars characters of it.
    QVariant data(const QModelIndex& index, int role) const override;

    // Rows only, without QAbstractItemModel's checks through virtual calls:
    // a list of 100,000 rows asks for every index when it lays them out.
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override
    {
        return row >= 0 && column == 0 && !parent.isValid() && static_cast<std::size_t>(row) < entries_.size()
            ? createIndex(row, 0)
            : QModelIndex();
    }

    void setEntries(ListEntries entries);
    void append(std::string_view text, int value);
    const ListEntries& entries() const { return entries_; }

    // At most store::ListEntryChars characters of the row around its first
    // mark; worked out once per row and kept.
    const EntryExcerpt& excerpt(int row) const;

private:
    ListEntries entries_;
    mutable QHash<int, EntryExcerpt> excerpts_;
};

class ListBox : public QListView {
    Q_OBJECT
    // The skin sets how a match is marked (qproperty-matchBackground,
    // qproperty-matchColor) and the colour of near entries (qproperty-nearColor).
    Q_PROPERTY(QColor matchBackground READ matchBackground WRITE setMatchBackground)
    Q_PROPERTY(QColor matchColor READ matchColor WRITE setMatchColor)
    Q_PROPERTY(QColor nearColor READ nearColor WRITE setNearColor)
public:
    explicit ListBox(QWidget* parent = nullptr);

    void clear();
    void addEntry(std::string_view text, int value);
    // Replaces all entries at once (one model reset instead of one per row);
    // each row shows the part around its first mark.
    void setEntries(ListEntries entries);

    int count() const;
    // -1 when no entry is selected.
    int selectedIndex() const;
    // 0 for an index outside the list.
    int itemValue(int index) const;
    const ListEntries& entries() const { return model_->entries(); }

    // Selects the entry as a user would, raising selectionChanged.
    void select(int index);

    QColor matchBackground() const { return matchBackground_; }
    void setMatchBackground(const QColor& color);
    QColor matchColor() const { return matchColor_; }
    void setMatchColor(const QColor& color);
    QColor nearColor() const { return nearColor_; }
    void setNearColor(const QColor& color);

Q_SIGNALS:
    void selectionChanged();
    void entryDoubleClicked(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    EntryModel* model_;
    QColor matchBackground_{0xff, 0xe0, 0x66};
    QColor matchColor_{Qt::black};
    QColor nearColor_{0x80, 0x80, 0x80};
};

} // namespace gui
