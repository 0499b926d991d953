#include "game/Deformable.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "game/PlayerController.h"

void Deformable::Start() {
  meshFilter = GetComponent<engine::MeshFilter>();
  meshFilter->GetMesh();  // this object's own copy: the dents must not reach other users of the mesh
  mesh = meshFilter->GetSharedMesh();
  vertices = mesh->Vertices();
  modifiedVerts = vertices;
}

void Deformable::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.gameObject->layer == kWaveLayer) DeformMesh();
}

void Deformable::OnCollisionStay(const engine::Collision& collision) {
  if (collision.gameObject->layer == kWaveLayer) DeformMesh();
}

void Deformable::DeformMesh() {
  const engine::Bounds box = PlayerController::Instance->GetMeshCollider()->GetBounds();
  const engine::Matrix4& toWorld = transform().LocalToWorldMatrix();
  bool dented = false;
  for (engine::Vector3& vertex : modifiedVerts) {
    if (vertex.y <= 0) continue;
    if (!box.Contains(engine::Vector3(toWorld * engine::Vector4(vertex, 1)))) continue;
    vertex.y = -1;
    dented = true;
  }
  // Nothing new flattened: the mesh, its normals and the collider's hull are what they were.
  if (!dented) return;
  mesh->EditVertices() = modifiedVerts;
  mesh->MarkChanged();
  mesh->RecalculateNormals();
  if (auto* collider = gameObject().GetComponentInChildren<engine::MeshCollider>()) collider->SetMesh(mesh);
}
