/*
 * Finds a route through a space that the caller describes, by an A* search. FindPath asks the
 * world for neighbours, costs and estimates, keeps waiting nodes in a heap and in the open
 * storage, and moves each node it expands to the closed storage, from which BuildPath reads the
 * way back. The caller supplies the path, the world and both storages and must set all four before
 * searching. Nodes belong to the search's pool and are handed out again by the next search, so one
 * object can run one search at a time.
 */
#pragma once

#include <cstddef>
#include <limits>
#include <utility>
#include <memory>
#include <vector>

#include "engine/core/Exceptions.h"

namespace Game
{
    // A node of a path search: where it is, where it was reached from, and its costs.
    template <typename T> struct PathSearchNode
    {
        T Position{};
        T PreviousPosition{};
        // The heap's key, kept equal to G + H: the cost from the start to here plus the estimate
        // from here to the goal.
        float F = 0.0f;
        float G = 0.0f;
        float H = 0.0f;
    };

    // The space a search runs in: the goal test, the neighbours of a position, the cost of a move
    // (infinity: no move) and the estimate of the rest of the way.
    template <typename T> class PathSearchWorld
    {
    public:
        virtual ~PathSearchWorld() = default;
        virtual bool IsGoal(const T& position) = 0;
        virtual void Neighbors(const T& position, std::vector<T>& list) = 0;
        virtual float Cost(const T& from, const T& to) = 0;
        virtual float Heuristic(const T& position, const T& goal) = 0;
    };

    // Positions to nodes, for the open and the closed set of a search.
    template <typename T> class PathSearchStorage
    {
    public:
        virtual ~PathSearchStorage() = default;
        virtual void Clear() = 0;
        // Must answer null for a position that was never set and for one set to null, since
        // FindPath takes a node out of the open set by setting null.
        virtual PathSearchNode<T>* Get(const T& position) = 0;
        virtual void Set(const T& position, PathSearchNode<T>* node) = 0;
    };

    // A best-first search with a binary heap as its open list and a pool of nodes reused from search
    // to search. The path comes out from the end back towards the start, the start left out; when the
    // goal is not reached within the budget, the path leads to the closed node that came closest.
    template <typename T> class PathSearch
    {
    public:
        std::vector<T>* Path = nullptr;
        PathSearchWorld<T>* World = nullptr;
        PathSearchStorage<T>* OpenStorage = nullptr;
        PathSearchStorage<T>* ClosedStorage = nullptr;
        int NodesUsed = 0;
        float PathCost = 0.0f;

        void FindPath(const T& start, const T& goal, int maxPositionsToCheck)
        {
            if (!Path || !World || !OpenStorage || !ClosedStorage)
                throw Engine::InvalidOperationException("Path search is not set up.");
            // Starting the count again hands the whole pool out for reuse, so node pointers left
            // from the last search go stale; the storages and the heap must be cleared before the
            // first new node.
            NodesUsed = 0;
            Path->clear();
            OpenStorage->Clear();
            ClosedStorage->Clear();
            heap.clear();
            PathSearchNode<T>* startNode = NewNode(start, T{}, 0.0f, 0.0f);
            OpenStorage->Set(start, startNode);
            Push(startNode);
            PathSearchNode<T>* closest = nullptr;
            int checked = 0;
            for (;;)
            {
                PathSearchNode<T>* node = Pop();
                // The budget is tested before the goal, so with a budget of 0 even a start that
                // meets the goal gives an empty path. Running out of nodes ends the same way.
                if (!node || checked >= maxPositionsToCheck)
                {
                    if (closest)
                        BuildPath(startNode, closest);
                    else
                    {
                        Path->clear();
                        PathCost = 0.0f;
                    }
                    return;
                }
                // The goal is tested when a node leaves the heap, not when it is found, so a
                // cheaper way to it found meanwhile still counts.
                if (World->IsGoal(node->Position))
                {
                    BuildPath(startNode, node);
                    return;
                }
                ClosedStorage->Set(node->Position, node);
                OpenStorage->Set(node->Position, nullptr);
                ++checked;
                neighbors.clear();
                World->Neighbors(node->Position, neighbors);
                for (const T& n : neighbors)
                {
                    // Closed positions are not reopened: the route and cost a position had when it
                    // left the heap are final, and the links back cannot form a loop.
                    if (ClosedStorage->Get(n))
                        continue;
                    float c = World->Cost(node->Position, n);
                    if (c == std::numeric_limits<float>::infinity())
                        continue;
                    float g = node->G + c;
                    float h = World->Heuristic(n, goal);
                    if (node != startNode && (!closest || h < closest->H))
                        closest = node;
                    PathSearchNode<T>* existing = OpenStorage->Get(n);
                    if (!existing)
                    {
                        PathSearchNode<T>* created = NewNode(n, node->Position, g, h);
                        OpenStorage->Set(n, created);
                        Push(created);
                    }
                    else if (g < existing->G)
                    {
                        // A cheaper way to a waiting node. H stays, so F falls and the node can
                        // only need to move up the heap: with H 3, a G going from 5 to 4 turns F
                        // from 8 into 7.
                        existing->G = g;
                        existing->F = g + existing->H;
                        existing->PreviousPosition = node->Position;
                        for (std::size_t i = 0; i < heap.size(); ++i)
                            if (heap[i] == existing)
                            {
                                SiftUp(i);
                                break;
                            }
                    }
                }
            }
        }

    private:
        void BuildPath(PathSearchNode<T>* startNode, PathSearchNode<T>* endNode)
        {
            PathCost = endNode->G;
            Path->clear();
            // A goal node is not closed itself, but the nodes before it are, which is all this
            // walk needs. When the end is the start, the path stays empty.
            for (PathSearchNode<T>* node = endNode; node && node != startNode;
                 node = ClosedStorage->Get(node->PreviousPosition))
                Path->push_back(node->Position);
        }

        PathSearchNode<T>* NewNode(const T& position, const T& previous, float g, float h)
        {
            // Nodes are held by pointer, so growing the pool does not move those already in the
            // heap and the storages.
            if (NodesUsed >= static_cast<int>(pool.size()))
                pool.push_back(std::make_unique<PathSearchNode<T>>());
            PathSearchNode<T>* node = pool[static_cast<std::size_t>(NodesUsed++)].get();
            node->Position = position;
            node->PreviousPosition = previous;
            node->G = g;
            node->H = h;
            node->F = g + h;
            return node;
        }

        void Push(PathSearchNode<T>* node)
        {
            heap.push_back(node);
            SiftUp(heap.size() - 1);
        }

        void SiftUp(std::size_t i)
        {
            while (i > 0)
            {
                // For i = 5 the parent is 2, whose children Pop finds at 5 and 6.
                std::size_t parent = (i - 1) / 2;
                if (!(heap[i]->F < heap[parent]->F))
                    break;
                std::swap(heap[i], heap[parent]);
                i = parent;
            }
        }

        PathSearchNode<T>* Pop()
        {
            if (heap.empty())
                return nullptr;
            PathSearchNode<T>* top = heap[0];
            if (heap.size() == 1)
            {
                heap.clear();
                return top;
            }
            // The last node fills the root, then sinks past its cheaper child until neither child
            // is cheaper.
            heap[0] = heap.back();
            heap.pop_back();
            std::size_t i = 0;
            for (;;)
            {
                std::size_t smallest = i, left = 2 * i + 1, right = 2 * i + 2;
                if (left < heap.size() && heap[left]->F < heap[smallest]->F)
                    smallest = left;
                if (right < heap.size() && heap[right]->F < heap[smallest]->F)
                    smallest = right;
                if (smallest == i)
                    break;
                std::swap(heap[i], heap[smallest]);
                i = smallest;
            }
            return top;
        }

        std::vector<std::unique_ptr<PathSearchNode<T>>> pool;
        std::vector<PathSearchNode<T>*> heap;
        std::vector<T> neighbors;
    };
} // namespace Game
