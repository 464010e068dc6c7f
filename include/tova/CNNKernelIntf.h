#pragma once
// What the application plugs into a network layer.

#include <vector>
#include "tova/Export.h"

namespace cnn {

class CNNInputData;

class TOVA_API CNNKernelIntf
{
public:
    CNNKernelIntf() = default;
    CNNKernelIntf(const CNNKernelIntf&) = default;
    CNNKernelIntf& operator=(const CNNKernelIntf&) = default;
    virtual ~CNNKernelIntf() = default;

    virtual void prepare(CNNInputData* in) = 0;
    // A new table owned by the caller.
    virtual CNNInputData* process(CNNInputData* in) = 0;
    // For the application, after it has used what process returned.
    virtual void finish(CNNInputData* out) = 0;
    virtual bool accept(const std::vector<int>& row) = 0;
    // A new kernel with this one's settings, owned by the caller; null for a
    // kernel that cannot be copied. Copying a layer relies on it.
    virtual CNNKernelIntf* clone() const { return nullptr; }
};

class TOVA_API CNNDataFactoryIntf
{
public:
    CNNDataFactoryIntf() = default;
    CNNDataFactoryIntf(const CNNDataFactoryIntf&) = default;
    CNNDataFactoryIntf& operator=(const CNNDataFactoryIntf&) = default;
    virtual ~CNNDataFactoryIntf() = default;

    // A new, empty table owned by the caller.
    virtual CNNInputData* createData() = 0;
};

} // namespace cnn
