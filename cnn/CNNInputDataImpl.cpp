/*
 * Keeps a table of integer rows in a vector, where an index outside the table does no harm: a read
 * gives m_emptyRow, and an update or deletion does nothing.
 */
#include "tova/CNNInputData.h"

namespace cnn {

bool CNNInputDataImpl::isRow(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < m_rows.size();
}

int CNNInputDataImpl::rowCount()
{
    return static_cast<int>(m_rows.size());
}

const std::vector<int>& CNNInputDataImpl::getRow(int index)
{
    return isRow(index) ? m_rows[index] : m_emptyRow;
}

void CNNInputDataImpl::updateRow(int index, std::vector<int>& row)
{
    if (isRow(index))
        m_rows[index] = row;
}

void CNNInputDataImpl::deleteRow(int index)
{
    // Later rows move down by one, so indices above this one change.
    if (isRow(index))
        m_rows.erase(m_rows.begin() + index);
}

bool CNNInputDataImpl::empty()
{
    return m_rows.empty();
}

void CNNInputDataImpl::addData(const std::vector<int>& row)
{
    m_rows.push_back(row);
}

} // namespace cnn
