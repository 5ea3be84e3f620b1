#pragma once
// A navigation graph: points on the ground joined by walkable links, and the shortest way through it.
// Build it once per map and share it between the walkers of that map.
#include <vector>

#include "engine/core/Math.h"

namespace rh {

class NavGraph {
public:
    int AddNode(Vector3 position);
    // Links two nodes; the cost is their distance. An index outside the graph is logged and ignored.
    void Connect(int a, int b, bool bothWays = true);

    int nodeCount() const { return static_cast<int>(nodes_.size()); }
    Vector3 node(int index) const { return nodes_[static_cast<size_t>(index)].position; }
    const std::vector<int>& links(int index) const { return nodes_[static_cast<size_t>(index)].links; }
    // -1 for an empty graph.
    int NearestNode(Vector3 position) const;
    // The shortest way from `from` to `to`: `from`'s nearest node, the nodes between, `to`'s nearest node, then
    // `to` itself (`from` is not included). False, with `path` empty, when the graph is empty or the two
    // nearest nodes are not connected.
    bool FindPath(Vector3 from, Vector3 to, std::vector<Vector3>& path) const;

private:
    struct Node {
        Vector3 position;
        std::vector<int> links;
    };
    std::vector<Node> nodes_;
};

}  // namespace rh
