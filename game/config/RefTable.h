#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace game {

// A dictionary of rows that remembers the order rows were first added (table order), as consumers walk the
// tables in file order. Rows are held behind pointers, so a row's address never changes while the table lives;
// a row replaced by a later one with the same key is retired, not freed, so an early holder never dangles.
template <class K, class V>
class RefTable {
    struct Entry {
        K key;
        std::unique_ptr<V> value;
    };
    using Entries = std::vector<Entry>;

public:
    // Walks the entries in table order, yielding (key, row) pairs of references (take them by value or
    // const reference):
    //   for (auto [id, row] : RefFloor::cacheMap()) ...
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::pair<const K&, V&>;
        using reference = value_type;
        using pointer = void;
        using difference_type = std::ptrdiff_t;

        iterator() = default;
        reference operator*() const { return {it_->key, *it_->value}; }
        iterator& operator++() {
            ++it_;
            return *this;
        }
        iterator operator++(int) {
            iterator old = *this;
            ++it_;
            return old;
        }
        bool operator==(const iterator& o) const { return it_ == o.it_; }
        bool operator!=(const iterator& o) const { return it_ != o.it_; }

    private:
        friend class RefTable;
        explicit iterator(typename Entries::const_iterator it) : it_(it) {}
        typename Entries::const_iterator it_{};
    };

    RefTable() = default;
    RefTable(const RefTable&) = delete;
    RefTable& operator=(const RefTable&) = delete;
    RefTable(RefTable&&) noexcept = default;
    RefTable& operator=(RefTable&&) noexcept = default;

    // The row under `key`, or null.
    V* find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : entries_[it->second].value.get();
    }
    bool contains(const K& key) const { return index_.find(key) != index_.end(); }

    // Stores `row` under `key`. A key already present keeps its place in the table order and takes the new row.
    V& put(K key, std::unique_ptr<V> row) {
        auto it = index_.find(key);
        if (it != index_.end()) {
            Entry& e = entries_[it->second];
            retired_.push_back(std::move(e.value));
            e.value = std::move(row);
            return *e.value;
        }
        index_.emplace(key, entries_.size());
        entries_.push_back(Entry{std::move(key), std::move(row)});
        return *entries_.back().value;
    }

    // Adds `row` only when `key` is absent; false (and the table unchanged) otherwise.
    bool tryAdd(K key, std::unique_ptr<V> row) {
        if (contains(key)) return false;
        put(std::move(key), std::move(row));
        return true;
    }

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    // The entry at position `i` in table order (i < size()).
    std::pair<const K&, V&> at(size_t i) const { return {entries_[i].key, *entries_[i].value}; }

    iterator begin() const { return iterator(entries_.begin()); }
    iterator end() const { return iterator(entries_.end()); }

private:
    Entries entries_;
    std::unordered_map<K, size_t> index_;
    std::vector<std::unique_ptr<V>> retired_;
};

}  // namespace game
