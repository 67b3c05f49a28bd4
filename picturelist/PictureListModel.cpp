/*
 * Keeps the picture list's path texts in one QStringList and offers them to Qt views as a flat,
 * single-column model. The public methods take 1-based indexes, check them, and subtract one to
 * get the 0-based rows that Qt uses. Each change is wrapped in the matching begin/end calls or
 * changed signal, so attached views stay in step without reloading.
 */
#include "picturelist/PictureListModel.h"

#include <stdexcept>

namespace tamblor::picturelist {

PictureListModel::PictureListModel(QObject* parent) : QAbstractListModel(parent) {}

// Passes only 1..last. insert calls it with count()+1, so the slot after the last entry is valid
// there, while reads, writes and removals stop at count().
void PictureListModel::check(int index, int last) const {
    if (index < 1 || index > last)
        throw std::out_of_range("Index out of bounds");
}

QString PictureListModel::text(int index) const {
    check(index, count());
    return m_texts.at(index - 1);
}

void PictureListModel::setText(int index, const QString& text) {
    check(index, count());
    m_texts[index - 1] = text;
    const QModelIndex changed = createIndex(index - 1, 0);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
}

void PictureListModel::append(const QString& text) {
    insert(count() + 1, text);
}

void PictureListModel::append(const QStringList& texts) {
    if (texts.isEmpty())
        return;
    // Rows count from 0 here: appending 3 texts to 5 entries announces rows 5..7.
    beginInsertRows(QModelIndex(), count(), count() + static_cast<int>(texts.size()) - 1);
    m_texts.append(texts);
    endInsertRows();
}

void PictureListModel::insert(int index, const QString& text) {
    check(index, count() + 1);
    beginInsertRows(QModelIndex(), index - 1, index - 1);
    m_texts.insert(index - 1, text);
    endInsertRows();
}

void PictureListModel::remove(int index) {
    check(index, count());
    beginRemoveRows(QModelIndex(), index - 1, index - 1);
    m_texts.removeAt(index - 1);
    endRemoveRows();
}

void PictureListModel::clear() {
    // An empty list emits no reset, so views keep their state when there is nothing to clear.
    if (m_texts.isEmpty())
        return;
    beginResetModel();
    m_texts.clear();
    endResetModel();
}

void PictureListModel::replaceAll(const QStringList& texts) {
    beginResetModel();
    m_texts = texts;
    endResetModel();
}

void PictureListModel::setHeading(const QString& heading) {
    m_heading = heading;
    emit headerDataChanged(Qt::Horizontal, 0, 0);
}

int PictureListModel::rowCount(const QModelIndex& parent) const {
    // Only the invisible root has rows; no item has children, which keeps the model flat.
    return parent.isValid() ? 0 : count();
}

QVariant PictureListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count())
        return {};
    if (role == Qt::DisplayRole)
        return m_texts.at(index.row());
    return {};
}

QVariant PictureListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_heading;
    return {};
}

Qt::ItemFlags PictureListModel::flags(const QModelIndex& index) const {
    // The space outside any item accepts drops; items themselves are neither drop targets nor
    // editable.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

} // namespace tamblor::picturelist
