#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace Korvid {

// Makes many shared objects of one type, `N` of them in one allocation,
// each holding its block: a long history makes one per commit, which cost
// more when each had an allocation and a count of its own. A block's
// objects last as long as any one of them; the maker may go first.
template <class T, std::size_t N>
class SharedBlocks {
public:
    template <class... Args>
    std::shared_ptr<T> make(Args&&... args) {
        if (!_block || _block->used == N)
            _block = std::make_shared<Block>();
        T* made = new (_block->place(_block->used)) T(std::forward<Args>(args)...);
        ++_block->used;
        return std::shared_ptr<T>(_block, made);
    }

private:
    struct Block {
        alignas(T) unsigned char room[N * sizeof(T)];
        std::size_t used = 0;

        void* place(std::size_t i) { return room + i * sizeof(T); }
        ~Block() {
            for (std::size_t i = 0; i < used; ++i)
                std::launder(reinterpret_cast<T*>(place(i)))->~T();
        }
    };
    std::shared_ptr<Block> _block;
};

} // namespace Korvid
