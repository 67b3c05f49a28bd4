#pragma once

#include <QAbstractListModel>
#include <QStringList>

namespace tamblor::picturelist {

// The picture list: one path text per entry, nothing else. Indexes are 1-based, 1 being the top
// entry; an index outside the list raises std::out_of_range.
class PictureListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    explicit PictureListModel(QObject* parent = nullptr);

    int count() const { return static_cast<int>(m_texts.size()); }
    QString text(int index) const;
    void setText(int index, const QString& text);
    void append(const QString& text);
    // Appends many entries with one notification, so views stay fast with very long lists.
    void append(const QStringList& texts);
    // Inserts before the entry at index; count() + 1 appends.
    void insert(int index, const QString& text);
    void remove(int index);
    void clear();
    // Every entry at once, in the given order: one notification for a sort of the whole list.
    void replaceAll(const QStringList& texts);
    const QStringList& texts() const { return m_texts; }

    // The heading of the one column.
    void setHeading(const QString& heading);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void check(int index, int last) const;

    QStringList m_texts;
    QString m_heading;
};

} // namespace tamblor::picturelist
