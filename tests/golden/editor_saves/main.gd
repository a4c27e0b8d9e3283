extends Node2D


func _on_player_hit(amount: int) -> void:
	pass
