#pragma once
// A network layer: runs its kernel over a table and splits off the rows the
// kernel accepts.

#include "tova/CNNInputData.h"
#include "tova/CNNKernelIntf.h"
#include "tova/Export.h"

namespace cnn {

class TOVA_API CNNLayer
{
public:
    CNNLayer() = default;
    // A copy holds a clone of the kernel, or no kernel when it cannot be cloned.
    CNNLayer(const CNNLayer& other);
    CNNLayer& operator=(const CNNLayer& other);
    // Deletes the kernel it holds.
    virtual ~CNNLayer();

    // Takes ownership of kernel; a kernel it replaces goes back to the caller.
    virtual void setKernel(CNNKernelIntf* kernel);
    virtual CNNKernelIntf* getKernel();
    // The result of doit(in), less the rows the kernel accepts; those go, last
    // row first, into selected, a new table owned by the caller.
    virtual CNNInputData* doit(CNNInputData* in, CNNInputData*& selected);
    // Null without a kernel or input; else what the kernel's process returns.
    virtual CNNInputData* doit(CNNInputData* in);

private:
    CNNKernelIntf* m_kernel = nullptr;
};

} // namespace cnn
