#pragma once
// A vector behind a handle the network classes pass around.

#include <vector>

namespace cnn {

template <typename T>
class vectorAdapter
{
public:
    std::vector<T>& getVector() { return m_vector; }
    const std::vector<T>& getVector() const { return m_vector; }

private:
    std::vector<T> m_vector;
};

} // namespace cnn
