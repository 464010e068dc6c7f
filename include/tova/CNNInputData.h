#pragma once
// A table of integer rows, the data that flows through a network layer.

#include <cstddef>
#include <vector>
#include "tova/Export.h"

namespace cnn {

class TOVA_API CNNInputData
{
public:
    CNNInputData() = default;
    CNNInputData(const CNNInputData&) = default;
    CNNInputData& operator=(const CNNInputData&) = default;
    virtual ~CNNInputData() = default;

    virtual int rowCount() = 0;
    virtual const std::vector<int>& getRow(int index) = 0;
    virtual void updateRow(int index, std::vector<int>& row) = 0;
    virtual void deleteRow(int index) = 0;
    virtual bool empty() = 0;
};

// Rows in insertion order. Bad indices read an empty row and change nothing.
// Copies own their rows.
class TOVA_API CNNInputDataImpl : public CNNInputData
{
public:
    int rowCount() override;
    const std::vector<int>& getRow(int index) override;
    void updateRow(int index, std::vector<int>& row) override;
    void deleteRow(int index) override;
    bool empty() override;
    virtual void addData(const std::vector<int>& row);

private:
    bool isRow(int index) const;

    std::vector<std::vector<int>> m_rows;
    std::vector<int> m_emptyRow;
};

} // namespace cnn
