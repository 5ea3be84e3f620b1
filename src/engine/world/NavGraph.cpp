/*
 * Stores nodes by index with their outgoing links, and finds the shortest route with an A* search
 * between the nodes nearest to the two given points. AddNode hands out the indices that Connect
 * needs, so nodes come first. Searching changes nothing in the graph; its working arrays live for
 * one call.
 */
#include "engine/world/NavGraph.h"

#include <algorithm>
#include <limits>
#include <queue>

#include "engine/core/Log.h"

namespace rh {

int NavGraph::AddNode(Vector3 position) {
    nodes_.push_back({position, {}});
    return static_cast<int>(nodes_.size()) - 1;
}

void NavGraph::Connect(int a, int b, bool bothWays) {
    const int n = nodeCount();
    if (a < 0 || b < 0 || a >= n || b >= n || a == b) {
        Log::Errorf("Navigation link {} - {} is not between two nodes of the graph ({} nodes)", a, b, n);
        return;
    }
    auto link = [this](int from, int to) {
        auto& l = nodes_[static_cast<size_t>(from)].links;
        // A link that is already there is not added again, so connecting a pair twice leaves one
        // entry.
        if (std::find(l.begin(), l.end(), to) == l.end()) l.push_back(to);
    };
    link(a, b);
    if (bothWays) link(b, a);
}

int NavGraph::NearestNode(Vector3 position) const {
    int best = -1;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < nodes_.size(); ++i) {
        float d = (nodes_[i].position - position).SqrMagnitude();
        // Strictly less, so of equally near nodes the earliest added wins.
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

bool NavGraph::FindPath(Vector3 from, Vector3 to, std::vector<Vector3>& path) const {
    path.clear();
    const int start = NearestNode(from), goal = NearestNode(to);
    if (start < 0) return false;
    const size_t n = nodes_.size();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> cost(n, inf);
    std::vector<int> previous(n, -1);
    std::vector<char> closed(n, 0);
    using Entry = std::pair<float, int>;  // estimated total, node
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    const Vector3 goalPosition = nodes_[static_cast<size_t>(goal)].position;
    cost[static_cast<size_t>(start)] = 0.0f;
    open.push({Vector3::Distance(nodes_[static_cast<size_t>(start)].position, goalPosition), start});
    while (!open.empty()) {
        const int current = open.top().second;
        open.pop();
        // A node is pushed again whenever a cheaper way to it turns up; its older entries are
        // skipped here.
        if (closed[static_cast<size_t>(current)]) continue;
        closed[static_cast<size_t>(current)] = 1;
        // The straight-line estimate never exceeds the real cost, because links cost their length,
        // so a node's cost is final once it is taken out.
        if (current == goal) break;
        const Node& node = nodes_[static_cast<size_t>(current)];
        for (int next : node.links) {
            const float c = cost[static_cast<size_t>(current)] +
                            Vector3::Distance(node.position, nodes_[static_cast<size_t>(next)].position);
            if (c < cost[static_cast<size_t>(next)]) {
                cost[static_cast<size_t>(next)] = c;
                previous[static_cast<size_t>(next)] = current;
                open.push({c + Vector3::Distance(nodes_[static_cast<size_t>(next)].position, goalPosition), next});
            }
        }
    }
    if (cost[static_cast<size_t>(goal)] == inf) return false;
    // previous leads from the goal back to the start, whose -1 ends the loop; hence the reversal
    // afterwards.
    for (int at = goal; at >= 0; at = previous[static_cast<size_t>(at)]) {
        path.push_back(nodes_[static_cast<size_t>(at)].position);
    }
    std::reverse(path.begin(), path.end());
    path.push_back(to);
    return true;
}

}  // namespace rh
