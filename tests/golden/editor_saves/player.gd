extends Node2D

signal hit(amount: int)
