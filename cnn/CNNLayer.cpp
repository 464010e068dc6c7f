/*
 * Runs a kernel over an input table, prepare before process, and can split the result into
 * accepted and remaining rows. Copying a layer clones its kernel, because the destructor deletes
 * it.
 */
#include "tova/CNNLayer.h"

namespace cnn {

CNNLayer::CNNLayer(const CNNLayer& other)
    : m_kernel(other.m_kernel ? other.m_kernel->clone() : nullptr)
{
}

CNNLayer& CNNLayer::operator=(const CNNLayer& other)
{
    if (this != &other) {
        // Cloned before the old kernel is deleted, so a clone that throws leaves this layer as it
        // was.
        CNNKernelIntf* kernel = other.m_kernel ? other.m_kernel->clone() : nullptr;
        delete m_kernel;
        m_kernel = kernel;
    }
    return *this;
}

CNNLayer::~CNNLayer()
{
    delete m_kernel;
}

void CNNLayer::setKernel(CNNKernelIntf* kernel)
{
    m_kernel = kernel;
}

CNNKernelIntf* CNNLayer::getKernel()
{
    return m_kernel;
}

CNNInputData* CNNLayer::doit(CNNInputData* in)
{
    if (!m_kernel || !in)
        return nullptr;
    m_kernel->prepare(in);
    return m_kernel->process(in);
}

CNNInputData* CNNLayer::doit(CNNInputData* in, CNNInputData*& selected)
{
    CNNInputData* out = doit(in);
    CNNInputDataImpl* accepted = new CNNInputDataImpl;
    selected = accepted;
    // A kernel may fail and return no table: then nothing is selected.
    if (!m_kernel || !out)
        return out;
    // Goes backwards because deleteRow shifts the later rows; accepted rows 1 and 4 are therefore
    // stored as 4, 1.
    for (int i = out->rowCount() - 1; i >= 0; --i) {
        if (m_kernel->accept(out->getRow(i))) {
            accepted->addData(out->getRow(i));
            out->deleteRow(i);
        }
    }
    return out;
}

} // namespace cnn
